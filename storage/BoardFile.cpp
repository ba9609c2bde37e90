/*
 * Reads and writes saved games: a header of rows, columns and elapsed time, one image record per
 * grid cell, rotations, a links matrix and the source picture. Reading checks each part as it
 * arrives and throws an invalid-format error naming the field. A snapshot holds only the header
 * and the board's own pieces and must end exactly there. Writing goes through a ByteSink: whole
 * into a presized byte vector, in blocks to a file committed at the end, or as carried records
 * into a RecordStream.
 */
#include "storage/BoardFile.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "platform/forms/PlatformError.h"

namespace storage {

namespace {

// Three 32-bit integers: Rows, Cols, Elapsed.
constexpr std::size_t kHeaderSize = 12;
// Links is a square matrix over all grid cells; entry (a, b) sits at (a - 1) * kBoardCells + b -
// 1.
constexpr std::size_t kLinkCount = std::size_t(kBoardCells) * kBoardCells;

platform::PlatformError invalid(const std::string& what) {
    return platform::PlatformError(std::string(platform::kInvalidStreamFormat) + ": " + what);
}

std::string str(long long value) {
    return std::to_string(value);
}

void putHeader(platform::ByteSink& out, const BoardSource& source) {
    out.putInt32(source.Rows);
    out.putInt32(source.Cols);
    out.putInt32(source.Elapsed);
}

// Checked before any image is read, so the later loops can rely on Rows and Cols being in range.
void checkHeader(const BoardFile& board) {
    if (board.Rows < 1 || board.Rows > kBoardSide)
        throw invalid("Rows is " + str(board.Rows) + ", not in 1..16");
    if (board.Cols < 1 || board.Cols > kBoardSide)
        throw invalid("Cols is " + str(board.Cols) + ", not in 1..16");
    if (board.Elapsed < 0) throw invalid("Elapsed is " + str(board.Elapsed));
    if (board.Elapsed > kMaxElapsed)
        throw invalid("Elapsed is " + str(board.Elapsed) + ", more than " + str(kMaxElapsed));
}

// Every image, shown or not, since a later game may show it where it is.
void checkPlace(const platform::ImageRecord& record, const std::string& name) {
    // An absent entry passes; only a value that is present must lie in [low, high], and Width and
    // Height may be zero.
    const auto check = [&](const std::optional<int>& value, const char* entry, int low, int high) {
        if (value && (*value < low || *value > high))
            throw invalid(std::string(entry) + " of " + name + " is " + str(*value) + ", not in " +
                          str(low) + ".." + str(high));
    };
    check(record.left, "Left", -kMaxPlace, kMaxPlace);
    check(record.top, "Top", -kMaxPlace, kMaxPlace);
    check(record.width, "Width", 0, platform::kMaxBitmapSide);
    check(record.height, "Height", 0, platform::kMaxBitmapSide);
}

// The piece images of the board must have square bitmaps of their own size, all of one size,
// for the turning and snapping of pieces to hold. The images off the board only keep a
// picture that can be cut again, and stay hidden.
class PieceCheck {
public:
    explicit PieceCheck(const BoardFile& board) : board_(board) {}

    // `name` is the record's, pieceImageName(row, col).
    void check(const platform::ImageRecord& record, const std::string& name, int row, int col) {
        checkPlace(record, name);
        const platform::Bitmap* bitmap =
            record.picture && record.picture->bitmap ? &*record.picture->bitmap : nullptr;
        // A cell past Rows or Cols is off the board: it must not be shown, and its picture, if
        // any, need only be square.
        if (row > board_.Rows || col > board_.Cols) {
            if (record.visible.value_or(false))
                throw invalid(name + " lies outside the board and is shown");
            if (bitmap && bitmap->width() != bitmap->height())
                throw invalid("the picture of " + name + " is " + size(*bitmap) + ", not square");
            return;
        }
        // On the board, a piece needs equal Width and Height and a non-empty bitmap of exactly
        // that size; a 100 x 100 image with a 100 x 99 bitmap throws.
        if (!record.width) throw invalid(name + " has no Width");
        if (!record.height) throw invalid(name + " has no Height");
        const int side = *record.width;
        if (*record.height != side)
            throw invalid(name + " is " + str(side) + " x " + str(*record.height) + ", not square");
        if (!bitmap || bitmap->empty()) throw invalid(name + " has no picture");
        if (bitmap->width() != side || bitmap->height() != side)
            throw invalid("the picture of " + name + " is " + size(*bitmap) + ", the image " +
                          str(side) + " x " + str(side));
        // The first board piece fixes the side that every later one must match: Image0 at 80
        // followed by a piece at 81 throws naming both.
        if (!first_) {
            first_ = {name, side};
        } else if (first_->side != side) {
            throw invalid(name + " is " + str(side) + " pixels wide, " + first_->name + " " +
                          str(first_->side));
        }
    }

private:
    static std::string size(const platform::Bitmap& b) {
        return str(b.width()) + " x " + str(b.height());
    }
    struct First {
        std::string name;
        int side;
    };
    const BoardFile& board_;
    std::optional<First> first_;
};

void checkRotation(const BoardFile& board) {
    for (int row = 1; row <= kBoardSide; ++row) {
        for (int col = 1; col <= kBoardSide; ++col) {
            // Rotation is laid out row by row over the full grid width kBoardSide, not over Cols.
            const int value = board.Rotation[std::size_t((row - 1) * kBoardSide + col - 1)];
            const bool onBoard = row <= board.Rows && col <= board.Cols;
            // Board cells need a turn of 1..4, while off-board cells may also hold 0.
            if (value < (onBoard ? 1 : 0) || value > 4)
                throw invalid("Rotation[" + str(row) + ", " + str(col) + "] is " + str(value) +
                              (onBoard ? ", not in 1..4" : ", not in 0..4"));
        }
    }
}

void checkLinks(const BoardFile& board) {
    const int count = board.Rows * board.Cols;
    // A row of the matrix with no link at all is skipped whole.
    for (int a = 1; a <= kBoardCells; ++a) {
        const std::int32_t* links = board.Links.data() + std::size_t(a - 1) * kBoardCells;
        if (!anyLink({links, kBoardCells})) continue;
        for (int b = 1; b <= kBoardCells; ++b) {
            const int value = links[b - 1];
            if (value == 0) continue;
            const std::string cell = "Links[" + str(a) + ", " + str(b) + "]";
            if (value != 1) throw invalid(cell + " is " + str(value) + ", not 0 or 1");
            if (a == b) throw invalid(cell + " joins a piece to itself");
            // Pieces are numbered 1..Rows*Cols; on a 3 x 4 board, any link that names piece 13
            // throws.
            if (a > count || b > count)
                throw invalid(cell + " joins a piece beyond the " + str(count) +
                              " pieces of the board");
            // Links must be symmetric, so each pair is checked from both of its ends.
            if (board.Links[std::size_t((b - 1) * kBoardCells + a - 1)] != 1)
                throw invalid(cell + " has no link back");
        }
    }
}

BoardFile readHeader(platform::ByteReader& in) {
    BoardFile board;
    board.Rows = in.readInt32();
    board.Cols = in.readInt32();
    board.Elapsed = in.readInt32();
    checkHeader(board);
    return board;
}

// The whole of a saved game, read through `in`.
BoardFile readWholeBoard(platform::ByteReader& in) {
    BoardFile board = readHeader(in);
    PieceCheck pieces(board);
    // Every grid cell's record is read in row order, whatever the board's size.
    board.Images.reserve(kBoardCells);
    for (int row = 1; row <= kBoardSide; ++row) {
        for (int col = 1; col <= kBoardSide; ++col) {
            const std::string name = pieceImageName(row, col);
            board.Images.push_back(platform::readImageRecord(in, name));
            pieces.check(board.Images.back(), name, row, col);
        }
    }
    board.Rotation.resize(kBoardCells);
    in.readInt32s(board.Rotation);
    checkRotation(board);
    board.Links.resize(kLinkCount);
    in.readInt32s(board.Links);
    checkLinks(board);
    // The source picture is checked only for its place, not by the piece rules.
    board.Picture = platform::readImageRecord(in, kPictureImageName);
    checkPlace(board.Picture, kPictureImageName);
    // Whatever follows the picture record is not read: other tools that write the format
    // may leave bytes there.
    return board;
}

}  // namespace

// Cells are numbered row by row over the full grid width; row 2, column 3 gives the number
// kBoardSide + 2.
std::string pieceImageName(int row, int col) {
    return "Image" + std::to_string(kBoardSide * (row - 1) + col - 1);
}

// Writes without checking; readBoardFile accepts the result only if source.Images holds every grid
// cell's image in row order, with rotations and links of full size.
void writeBoardFile(const BoardSource& source, platform::ByteSink& out) {
    putHeader(out, source);
    for (const platform::ImageControl* image : source.Images)
        platform::writeImageRecord(out, *image, platform::BitmapForm::Bits32);
    out.putInt32s(source.Rotation);
    out.putInt32s(source.Links);
    // The source picture goes in the smaller 24-bit form: it is the bulk of the file.
    platform::writeImageRecord(out, *source.Picture, platform::BitmapForm::Bits24);
}

std::vector<std::uint8_t> writeBoardFile(const BoardSource& source) {
    // A size estimate made before writing, so the vector is reserved once: 4 bytes for each
    // Rotation and Links entry, plus the hint for each record.
    std::size_t size = kHeaderSize + 4 * (kBoardCells + kLinkCount);
    for (const platform::ImageControl* image : source.Images)
        size += platform::imageRecordSizeHint(*image, platform::BitmapForm::Bits32);
    size += platform::imageRecordSizeHint(*source.Picture, platform::BitmapForm::Bits24);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    platform::ByteSink out(bytes);
    writeBoardFile(source, out);
    return bytes;
}

void saveBoardFile(const BoardSource& source, const std::string& path,
                   const std::function<void()>& beforeBlock) {
    platform::FileStream file = platform::FileStream::create(path);
    std::vector<std::uint8_t> buffer;
    // The sink hands over each filled block: beforeBlock runs first, and a short write throws with
    // errno. Write-back is started after each block.
    platform::ByteSink out(buffer, [&](std::span<const std::uint8_t> block) {
        if (beforeBlock) beforeBlock();
        if (file.write(block.data(), block.size()) != block.size())
            throw platform::FileError(platform::kStreamWriteError, errno);
        file.startWritingBack();
    });
    writeBoardFile(source, out);
    // The tail still in the buffer is written before the file is committed.
    out.flush();
    file.commit();
}

void saveBoardFile(const BoardCopy& copy, const std::string& path,
                   const std::function<void()>& beforeBlock) {
    std::array<const platform::ImageControl*, kBoardCells> images;
    // The source only borrows pointers into copy, which must outlive the save.
    for (std::size_t k = 0; k < images.size(); ++k) images[k] = &copy.Images[k];
    const BoardSource source{copy.Rows,     copy.Cols,  copy.Elapsed, images,
                             copy.Rotation, copy.Links, &copy.Picture};
    saveBoardFile(source, path, beforeBlock);
}

void writeBoardSnapshot(const BoardSource& source, std::span<platform::ImageControl* const> pieces,
                        platform::RecordStream& stream,
                        const std::function<void(int)>& afterRecord) {
    // The records without their rows are a few hundred bytes each.
    stream.bytes.reserve(kHeaderSize + pieces.size() * 256);
    // Room for one carried entry per piece.
    stream.carried.reserve(pieces.size());
    platform::ByteSink out(stream);
    putHeader(out, source);
    int written = 0;
    for (platform::ImageControl* piece : pieces) {
        platform::carryImageRecord(out, *piece);
        // Called after every record with the count so far, starting at 1; it is called
        // unconditionally, so it must hold a target.
        afterRecord(++written);
    }
}

BoardFile readBoardFile(std::span<const std::uint8_t> bytes) {
    platform::ByteReader in(bytes);
    return readWholeBoard(in);
}

BoardFile readBoardFile(platform::Stream& file) {
    platform::ByteReader in(file);
    return readWholeBoard(in);
}

namespace {

BoardFile readSnapshot(platform::ByteReader& in, int rows, int cols) {
    BoardFile board = readHeader(in);
    // A snapshot belongs to one board, so its size must match the size the caller expects.
    if (board.Rows != rows || board.Cols != cols)
        throw invalid("the snapshot holds " + str(board.Rows) + " x " + str(board.Cols) +
                      " pieces, the board " + str(rows) + " x " + str(cols));
    PieceCheck pieces(board);
    // Only the board's rows * cols records are read, though their names still follow the full grid
    // numbering.
    board.Images.reserve(std::size_t(rows * cols));
    for (int row = 1; row <= rows; ++row) {
        for (int col = 1; col <= cols; ++col) {
            const std::string name = pieceImageName(row, col);
            board.Images.push_back(platform::readImageRecord(in, name));
            pieces.check(board.Images.back(), name, row, col);
        }
    }
    // Unlike a whole file, a snapshot may carry nothing after its last piece.
    if (!in.atEnd()) throw invalid("data after the last piece");
    return board;
}

}  // namespace

BoardFile readBoardSnapshot(std::span<const std::uint8_t> bytes, int rows, int cols) {
    platform::ByteReader in(bytes);
    return readSnapshot(in, rows, cols);
}

BoardFile readBoardSnapshot(platform::RecordStream& stream, int rows, int cols) {
    platform::ByteReader in(stream);
    return readSnapshot(in, rows, cols);
}

}  // namespace storage

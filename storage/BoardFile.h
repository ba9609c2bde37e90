#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/forms/ComponentStream.h"
#include "platform/forms/ImageControl.h"
#include "platform/system/LargeMemory.h"

// The board stream and the saved game (.pzl), all integers little-endian:
//   Rows, Cols, Elapsed (4 bytes each);
//   the image records of the 256 piece images, row outer, all 16 columns of every row;
//   Rotation, 256 integers, row outer; Links, 65,536 integers, first index outer;
//   the image record of the picture image.
// The snapshot of a new game holds the header and the records of the Rows x Cols pieces only.
namespace storage {

inline constexpr int kBoardSide = 16;
inline constexpr int kBoardCells = kBoardSide * kBoardSide;
inline constexpr const char* kPictureImageName = "Imag";
// How far from the board's origin an image may lie, in pixels, and the longest play time a
// file may hold. No game comes near either, and they keep the sums of moving and turning
// groups, of hit tests and of the clock's ticks far from the limits of an int.
inline constexpr int kMaxPlace = 1 << 24;
inline constexpr int kMaxElapsed = 999999999;

// Whether any of `links` (a row of Links, say) is not 0: a loop the compiler runs many values at
// a time, as most pieces of a game are joined to none and their rows are passed over.
inline bool anyLink(std::span<const std::int32_t> links) {
    std::int32_t any = 0;
    for (const std::int32_t link : links) any |= link;
    return any != 0;
}

// The name of the piece image of cell [row, col], 1-based: "Image" and 16 (row - 1) + col - 1.
std::string pieceImageName(int row, int col);

// A saved game read and checked whole, before anything of the running game is touched.
struct BoardFile {
    int Rows = 0;
    int Cols = 0;
    int Elapsed = 0;
    // The records in the order of the stream: 256 of a file, Rows x Cols of a snapshot.
    std::vector<platform::ImageRecord> Images;
    // File only. Rotation[(row - 1) * 16 + col - 1]; Links[(a - 1) * 256 + b - 1]: a quarter
    // of a megabyte, left unfilled until the file's values are read into it.
    std::vector<std::int32_t> Rotation;
    std::vector<std::int32_t, platform::LargeAllocator<std::int32_t>> Links;
    platform::ImageRecord Picture;
};

// What is saved: the header values, the piece images in the stream's order, and in a file
// the two arrays (laid out as in BoardFile) and the picture image.
struct BoardSource {
    int Rows = 0;
    int Cols = 0;
    int Elapsed = 0;
    std::span<const platform::ImageControl* const> Images;
    std::span<const std::int32_t> Rotation;
    std::span<const std::int32_t> Links;
    const platform::ImageControl* Picture = nullptr;
};

// A saved game copied whole at one moment, to be written while the game goes on, on another
// thread too: copies of the 256 piece images and of the picture image, whose pixels they share
// with the originals until either side changes them (see platform::ImageControl::copyFrom),
// and of the arrays, laid out as in BoardFile.
struct BoardCopy {
    int Rows = 0;
    int Cols = 0;
    int Elapsed = 0;
    std::array<platform::ImageControl, kBoardCells> Images;
    std::vector<std::int32_t> Rotation;
    std::vector<std::int32_t> Links;
    platform::ImageControl Picture;
};

// A saved game: 256 piece images, the arrays and the picture; the last bytes may still be in
// the sink's buffer.
void writeBoardFile(const BoardSource& source, platform::ByteSink& out);
// The same, as bytes in memory.
std::vector<std::uint8_t> writeBoardFile(const BoardSource& source);
// The same, into the file `path` through the safe write (platform::SafeWrite): the file of that
// name is replaced only once the new one is whole. `beforeBlock` runs before each block of
// 256 KiB goes to the file and may throw to give up, which leaves the old file as it
// was. Raises the file's errors: "Cannot create file ...", and platform::FileError "Stream
// write error" with the system's error number when the file cannot take the bytes.
void saveBoardFile(const BoardSource& source, const std::string& path,
                   const std::function<void()>& beforeBlock = {});
void saveBoardFile(const BoardCopy& copy, const std::string& path,
                   const std::function<void()>& beforeBlock = {});
// The snapshot of a new game, into an empty `stream`: the header of `source` and the records
// of `pieces` in the 32-bit form, afterRecord(k) called once the k-th (1-based) is written.
// The rows of the pieces' bitmaps are carried (see platform::RecordStream): each piece's
// bitmap moves into the stream, and the piece keeps an empty one until the snapshot is read.
void writeBoardSnapshot(const BoardSource& source, std::span<platform::ImageControl* const> pieces,
                        platform::RecordStream& stream,
                        const std::function<void(int)>& afterRecord);

// Reads and checks a whole saved game. Besides the errors of the records (see
// platform::readImageRecord) it refuses, with "Invalid stream format: <what is wrong>", a
// board outside 1..16 rows or columns, a play time outside 0..kMaxElapsed, an image placed
// beyond kMaxPlace or sized outside 0..32768, a piece of the board without a
// square bitmap of the image's own size or of another size than the others, a piece outside
// the board that is shown or has a picture that is not square, a Rotation outside 1..4 on the
// board (0..4 off it), a link that is not 0 or 1, one-sided, joins a piece to itself or
// reaches beyond the pieces of the board. Bytes after the picture record are not read.
BoardFile readBoardFile(std::span<const std::uint8_t> bytes);
// The same, pulled from a stream (a file) in blocks, so that the file's bytes are never all in
// memory at once.
BoardFile readBoardFile(platform::Stream& file);
// Reads and checks a snapshot of `rows` x `cols` pieces, with the same checks of the pieces.
BoardFile readBoardSnapshot(std::span<const std::uint8_t> bytes, int rows, int cols);
// The same, taking the carried bitmaps out of the stream into the records.
BoardFile readBoardSnapshot(platform::RecordStream& stream, int rows, int cols);

}  // namespace storage

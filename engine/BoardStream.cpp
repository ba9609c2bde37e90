#include "engine/BoardStream.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "platform/forms/Stream.h"
#include "storage/BoardFile.h"

// Only the snapshot of a new game outlives a call, in Engine.BoardStream, from WriteBoard to the
// ReadBoard that follows it. A saved game goes to its file in large blocks as it is written,
// and a file is read and checked to its end before any of it is used.

namespace {

std::vector<const platform::ImageControl*> GridImages(const TGame& game, int rows, int cols) {
    std::vector<const platform::ImageControl*> images;
    images.reserve(std::size_t(rows * cols));
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= cols; ++col) images.push_back(game.Pieces[row][col]);
    return images;
}

std::vector<std::int32_t> FlatRotation(const TGame& game) {
    std::vector<std::int32_t> values;
    values.reserve(kMaxPieces);
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col) values.push_back(game.Rotation[row][col]);
    return values;
}

std::vector<std::int32_t> FlatLinks(const TGame& game) {
    std::vector<std::int32_t> values;
    values.reserve(std::size_t(kMaxPieces) * kMaxPieces);
    for (int a = 1; a <= kMaxPieces; ++a)
        values.insert(values.end(), game.Links[a].begin() + 1, game.Links[a].end());
    return values;
}

// Puts a board that has been read and checked in place. Nothing here can fail, so the game
// is never left half loaded.
void PlaceBoard(TGame& game, storage::BoardFile&& board, bool snapshot) {
    const int cols = snapshot ? board.Cols : kGridSide;
    game.Rows = board.Rows;
    game.Cols = board.Cols;
    game.Elapsed = board.Elapsed;
    game.Count = game.Rows * game.Cols;
    for (std::size_t k = 0; k < board.Images.size(); ++k) {
        platform::ImageControl& piece = *game.Pieces[int(k) / cols + 1][int(k) % cols + 1];
        platform::applyImageRecord(std::move(board.Images[k]), piece);
        piece.setTransparent(true);
    }
    if (snapshot) return;
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col)
            game.Rotation[row][col] = board.Rotation[std::size_t((row - 1) * kGridSide + col - 1)];
    // Every link is set here: ClearBoardButLinks left the old ones. A file that passed its
    // checks joins none of the pieces beyond the board's Count, so only theirs are copied.
    ClearLinks(game);
    for (int a = 1; a <= game.Count; ++a) {
        const std::int32_t* links = board.Links.data() + std::size_t(a - 1) * kMaxPieces;
        // Most pieces of a game are joined to none.
        if (!storage::anyLink({links, std::size_t(game.Count)})) continue;
        std::copy_n(links, game.Count, game.Links[a].begin() + 1);
        for (int b = 1; b <= game.Count; ++b)
            if (links[b - 1] > 0) game.LinkBits[a][TGame::LinkWord(b)] |= TGame::LinkBit(b);
    }
    platform::ImageControl& picture = game.Host->pictureImage();
    platform::applyImageRecord(std::move(board.Picture), picture);
    game.PicHeight = picture.height();
    game.PicWidth = picture.width();
}

// Shows the pieces of the board with their indices and lets the game run on.
void RevealBoard(TGame& game) {
    for (int row = 1; row <= game.Rows; ++row) {
        for (int col = 1; col <= game.Cols; ++col) {
            platform::ImageControl& piece = *game.Pieces[row][col];
            piece.setVisible(true);
            piece.setTag(CellToIndex(game, {col, row}));
        }
    }
    game.Stopped = false;
    game.Host->repaintBoard();
    game.Host->setClockEnabled(true);
}

}  // namespace

void WriteBoard(TGame& game, const std::string& fileName, bool snapshot) {
    storage::BoardSource source{game.Rows, game.Cols, game.Elapsed, {}, {}, {}, nullptr};
    if (snapshot) {
        Engine.BoardStream.reset();
        std::vector<platform::ImageControl*> pieces;
        pieces.reserve(std::size_t(game.Rows * game.Cols));
        for (int row = 1; row <= game.Rows; ++row)
            for (int col = 1; col <= game.Cols; ++col) pieces.push_back(game.Pieces[row][col]);
        // The pieces' bitmaps move into the stream as their records are written, and move
        // back as they are read: their pixels are neither copied nor held twice.
        auto stream = std::make_unique<platform::RecordStream>();
        try {
            // The bar runs on from about half, where cutting left it, to Count at the last piece.
            storage::writeBoardSnapshot(source, pieces, *stream, [&](int index) {
                game.Host->setProgressPosition((index + game.Count) / 2);
            });
        } catch (...) {
            // The bitmaps already in the stream go back to their pieces.
            for (std::size_t k = 0; k < stream->carried.size(); ++k)
                pieces[k]->editPicture() = std::move(stream->carried[k].bitmap);
            throw;
        }
        Engine.BoardStream = std::move(stream);
        return;
    }
    const auto images = GridImages(game, kGridSide, kGridSide);
    const auto rotation = FlatRotation(game);
    const auto links = FlatLinks(game);
    source.Images = images;
    source.Rotation = rotation;
    source.Links = links;
    source.Picture = &game.Host->pictureImage();
    // Written under a temporary name: the file of that name is replaced only when complete.
    storage::saveBoardFile(source, fileName);
}

std::unique_ptr<storage::BoardCopy> CopyBoard(TGame& game) {
    auto copy = std::make_unique<storage::BoardCopy>();
    copy->Rows = game.Rows;
    copy->Cols = game.Cols;
    copy->Elapsed = game.Elapsed;
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col)
            copy->Images[std::size_t((row - 1) * kGridSide + col - 1)].copyFrom(
                *game.Pieces[row][col]);
    copy->Rotation = FlatRotation(game);
    copy->Links = FlatLinks(game);
    copy->Picture.copyFrom(game.Host->pictureImage());
    return copy;
}

void ReadBoard(TGame& game, const std::string& fileName, bool snapshot) {
    storage::BoardFile board;
    if (snapshot) {
        const std::unique_ptr<platform::RecordStream> stream = std::move(Engine.BoardStream);
        if (!stream) throw platform::PlatformError(platform::kStreamReadError);
        board = storage::readBoardSnapshot(*stream, game.Rows, game.Cols);
    } else {
        // All of the file is read and checked before the running game is touched.
        platform::FileStream file = platform::FileStream::openRead(fileName);
        board = storage::readBoardFile(file);
        ClearBoardButLinks(game);
    }
    PlaceBoard(game, std::move(board), snapshot);
    RevealBoard(game);
}

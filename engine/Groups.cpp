#include "engine/Groups.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/EngineState.h"
#include "engine/PixelTransfer.h"
#include "engine/QuarterTurn.h"

namespace {

// The visited flags of one traversal, made by its outermost call.
using VisitedFlags = std::array<bool, kMaxPieces + 1>;

// Depth-first from piece i: mark it, work on it, then visit each unvisited piece j linked to
// it in ascending order, at once and recursively. Count is read when the visit begins. The
// depth is at most Count, 256 at most.
template <class Linked, class Work>
void Visit(TGame& game, int i, VisitedFlags& visited, const Linked& linked, const Work& work) {
    const int count = std::min(game.Count, kMaxPieces);
    visited[i] = true;
    work(i);
    for (int j = 1; j <= count; ++j)
        if (!visited[j] && linked(i, j)) Visit(game, j, visited, linked, work);
}

template <class Linked, class Work>
void Traverse(TGame& game, int start, const Linked& linked, const Work& work) {
    VisitedFlags visited{};
    Visit(game, start, visited, linked, work);
}

// Pieces as bits, as in LinkBits: bit (j - 1) % 64 of word (j - 1) / 64 for piece j.
using PieceBits = std::array<std::uint64_t, kMaxPieces / 64>;

// Visit through Links[i][j] > 0, read from LinkBits: the pieces j linked to i and not visited
// yet are found a word of 64 at a time, each taken as the loop reaches it, so the order of the
// visits is the same.
template <class Work>
void VisitGroup(TGame& game, int i, PieceBits& visited, const Work& work) {
    const int count = std::min(game.Count, kMaxPieces);
    visited[TGame::LinkWord(i)] |= TGame::LinkBit(i);
    work(i);
    for (int word = 0; word * 64 < count; ++word) {
        const int inWord = std::min(64, count - word * 64);
        const std::uint64_t inCount = inWord == 64 ? ~0ull : (1ull << inWord) - 1;
        // The bits at and below the last piece taken, which the loop has passed.
        std::uint64_t passed = 0;
        for (;;) {
            const std::uint64_t next = game.LinkBits[std::size_t(i)][std::size_t(word)] & inCount &
                                       ~visited[std::size_t(word)] & ~passed;
            if (next == 0) break;
            const int bit = std::countr_zero(next);
            passed = bit == 63 ? ~0ull : (2ull << bit) - 1;
            VisitGroup(game, word * 64 + bit + 1, visited, work);
        }
    }
}

// The group of `start` through Links[i][j] > 0, as Traverse would visit it.
template <class Work>
void TraverseGroup(TGame& game, int start, const Work& work) {
    PieceBits visited{};
    VisitGroup(game, start, visited, work);
}

void MovePiece(TGame& game, int index, int dx, int dy) {
    platform::ImageControl& piece = PieceOf(game, index);
    piece.setTop(piece.top() + dy);
    piece.setLeft(piece.left() + dx);
    game.Board->bringToFront(piece);
}

}  // namespace

void SetLink(TGame& game, int a, int b, int value) {
    game.Links[a][b] = value;
    game.Links[b][a] = value;
    const auto setBit = [&](int from, int to) {
        if (to < 1 || to > kMaxPieces) return;
        std::uint64_t& word = game.LinkBits[std::size_t(from)][TGame::LinkWord(to)];
        const std::uint64_t bit = TGame::LinkBit(to);
        word = value > 0 ? word | bit : word & ~bit;
    };
    setBit(a, b);
    setBit(b, a);
}

void ClearLinks(TGame& game) {
    for (auto& row : game.Links) row.fill(0);
    for (auto& row : game.LinkBits) row.fill(0);
}

void MoveGroup(TGame& game, int index, int dx, int dy, bool wholeGroup) {
    // A jitter of one pixel is no move at all: not even the stacking order changes.
    if (std::abs(dx) + std::abs(dy) < 2) return;
    if (!wholeGroup) {
        MovePiece(game, index, dx, dy);
        return;
    }
    TraverseGroup(game, index, [&](int i) { MovePiece(game, i, dx, dy); });
}

void RotatePieceImage(TGame& game, int index) {
    const platform::Point cell = IndexToCell(game, index);
    int& rotation = game.Rotation[cell.y][cell.x];
    rotation = rotation + 1 > 4 ? rotation + 1 - 4 : rotation + 1;

    platform::ImageControl& piece = *game.Pieces[cell.y][cell.x];
    // The piece image is square: its side is its height.
    const int side = piece.height();
    if (side <= 0) return;
    const platform::Bitmap& bitmap = piece.picture();
    if (bitmap.width() == side && bitmap.height() == side) {
        // The turned image is made beside the old one, whose memory then waits for the next.
        platform::Bitmap& turned = Engine.RotationScratch;
        turned.reset(side, side, platform::kUnfilled);
        TurnQuarterClockwise(bitmap.pixels().data(), turned.pixels().data(), side);
        std::swap(piece.editPicture(), turned);
        return;
    }
    // An image whose bitmap is not of its own size turns the side x side square of it, white
    // where the bitmap does not reach.
    std::vector<platform::Pixel>& from = Engine.PixelBuf;
    std::vector<platform::Pixel>& to = Engine.PixelBuf2;
    LoadStoredPixels(bitmap, side, from);
    if (to.size() < from.size()) to.resize(from.size());
    // Stored row a of the result is column side - 1 - a of the source read bottom up: on
    // screen, pixel (x, y) moves to (side - 1 - y, x), a quarter turn clockwise.
    for (int a = 0; a < side; ++a) {
        platform::Pixel* out = to.data() + std::size_t(a) * side;
        const platform::Pixel* in = from.data() + (side - 1 - a);
        for (int i = 0; i < side; ++i) out[i] = in[std::size_t(i) * side];
    }
    StoreStoredPixels(to, side, piece);
}

void RotateGroup(TGame& game, int index) {
    const platform::ImageControl& pivot = PieceOf(game, index);
    const int px = pivot.left(), py = pivot.top();
    Traverse(
        game, index, [&](int i, int j) { return game.Links[j][i] == 1; },
        [&](int i) {
            RotatePieceImage(game, i);
            const platform::ImageControl& piece = PieceOf(game, i);
            const int l = piece.left(), t = piece.top();
            // The offset (l - px, t - py) turns to (-(t - py), l - px); the pivot keeps its
            // place and, inside the dead zone, its stacking position.
            MoveGroup(game, i, px + py - t - l, py + l - px - t, false);
        });
}

bool AllJoined(TGame& game) {
    int joined = 0;
    TraverseGroup(game, 1, [&](int) { ++joined; });
    return joined == game.Count;
}

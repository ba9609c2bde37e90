#include "engine/Groups.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/EngineState.h"
#include "engine/PixelTransfer.h"
#include "engine/QuarterTurn.h"

namespace {

// The visited flags of one traversal, made by its outermost call.
using VisitedFlags = std::array<bool, kMaxPieces + 1>;

// The first j in from..to at which `row` holds a value other than 0, or to + 1. A row of links
// is mostly zeros: they are passed over sixteen at a time, with SSE2 where the build has it.
int NextNonZero(const std::array<int, kMaxPieces + 1>& row, int from, int to) {
    constexpr int kBlock = 16;
    int j = from;
    for (; j + kBlock - 1 <= to; j += kBlock) {
        const int* block = row.data() + j;
#if defined(__SSE2__)
        __m128i any = _mm_setzero_si128();
        for (int k = 0; k < kBlock; k += 4)
            any = _mm_or_si128(any, _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + k)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) != 0xFFFF) break;
#else
        int any = 0;
        for (int k = 0; k < kBlock; ++k) any |= block[k];
        if (any != 0) break;
#endif
    }
    while (j <= to && row[std::size_t(j)] == 0) ++j;
    return j;
}

// Depth-first from piece i: mark it, work on it, then visit each unvisited piece j linked to
// it in ascending order, at once and recursively. Count is read when the visit begins. The
// depth is at most Count, 256 at most. With kRowLinks, `linked(i, j)` holds only where
// Links[i][j] is not 0, so the j whose entry is 0 are passed over unasked; the order of the
// visits is the same.
template <bool kRowLinks, class Linked, class Work>
void Visit(TGame& game, int i, VisitedFlags& visited, const Linked& linked, const Work& work) {
    const int count = std::min(game.Count, kMaxPieces);
    visited[i] = true;
    work(i);
    for (int j = 1; j <= count; ++j) {
        if constexpr (kRowLinks) {
            j = NextNonZero(game.Links[std::size_t(i)], j, count);
            if (j > count) break;
        }
        if (!visited[j] && linked(i, j)) Visit<kRowLinks>(game, j, visited, linked, work);
    }
}

template <class Linked, class Work>
void Traverse(TGame& game, int start, const Linked& linked, const Work& work) {
    VisitedFlags visited{};
    Visit<false>(game, start, visited, linked, work);
}

// The group of `start` through Links[i][j] > 0, as Traverse would visit it.
template <class Work>
void TraverseGroup(TGame& game, int start, const Work& work) {
    VisitedFlags visited{};
    Visit<true>(
        game, start, visited, [&](int i, int j) { return game.Links[i][j] > 0; }, work);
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

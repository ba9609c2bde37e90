#include "engine/Groups.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/PixelTransfer.h"

namespace {

// The visited flags of one traversal, made by its outermost call.
using VisitedFlags = std::array<bool, kMaxPieces + 1>;

platform::ImageControl& PieceOf(TGame& game, int index) {
    const platform::Point cell = IndexToCell(index);
    return *game.Pieces[cell.y][cell.x];
}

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

void MovePiece(TGame& game, int index, int dx, int dy) {
    platform::ImageControl& piece = PieceOf(game, index);
    piece.setTop(piece.top() + dy);
    piece.setLeft(piece.left() + dx);
    game.Board->bringToFront(piece);
}

// The other bitmap of a quarter turn.
platform::Bitmap RotationScratch;

#if defined(__x86_64__)
// The turn in 8 x 8 blocks with AVX2, over the first side / 8 * 8 rows and columns; pixel
// (x, y) of `in` goes to (side - 1 - y, x) of `out`, both side x side.
__attribute__((target("avx2"))) void TurnBlocksOf8(const platform::Pixel* in, platform::Pixel* out,
                                                   int side) {
    const int blocks = side / 8 * 8;
    constexpr int kTile = 64;
    for (int y0 = 0; y0 < blocks; y0 += kTile) {
        for (int x0 = 0; x0 < blocks; x0 += kTile) {
            for (int y = y0; y < std::min(y0 + kTile, blocks); y += 8) {
                for (int x = x0; x < std::min(x0 + kTile, blocks); x += 8) {
                    // Target rows y..y + 7, columns x..x + 7, from source rows
                    // side - 1 - x .. side - 8 - x, columns y..y + 7: a transpose.
                    __m256i r[8];
                    for (int k = 0; k < 8; ++k)
                        r[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                            in + std::size_t(side - 1 - x - k) * side + y));
                    __m256i t[8], u[8];
                    for (int k = 0; k < 8; k += 2) {
                        t[k] = _mm256_unpacklo_epi32(r[k], r[k + 1]);
                        t[k + 1] = _mm256_unpackhi_epi32(r[k], r[k + 1]);
                    }
                    for (int k = 0; k < 8; k += 4) {
                        u[k] = _mm256_unpacklo_epi64(t[k], t[k + 2]);
                        u[k + 1] = _mm256_unpackhi_epi64(t[k], t[k + 2]);
                        u[k + 2] = _mm256_unpacklo_epi64(t[k + 1], t[k + 3]);
                        u[k + 3] = _mm256_unpackhi_epi64(t[k + 1], t[k + 3]);
                    }
                    for (int i = 0; i < 4; ++i) {
                        auto* low = reinterpret_cast<__m256i*>(out + std::size_t(y + i) * side + x);
                        auto* high =
                            reinterpret_cast<__m256i*>(out + std::size_t(y + 4 + i) * side + x);
                        _mm256_storeu_si256(low, _mm256_permute2x128_si256(u[i], u[i + 4], 0x20));
                        _mm256_storeu_si256(high, _mm256_permute2x128_si256(u[i], u[i + 4], 0x31));
                    }
                }
            }
        }
    }
}

// Asked once, while the program starts: the processor's features are read first, as this may
// run before the constructor that would read them.
const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#endif

// Writes `from` turned a quarter clockwise into `to`, both side x side: pixel (x, y) goes to
// (side - 1 - y, x), so row y of `to` is column y of `from` read from the bottom up. The turn
// goes in 8 x 8 blocks where the processor has AVX2, in 4 x 4 blocks otherwise, within tiles
// small enough to stay in the cache.
void TurnQuarterClockwise(const platform::Bitmap& from, platform::Bitmap& to) {
    const int side = from.width();
    const platform::Pixel* in = from.pixels().data();
    platform::Pixel* out = to.pixels().data();
    const auto source = [&](int x, int y) { return in + std::size_t(y) * side + x; };
    const auto target = [&](int x, int y) { return out + std::size_t(y) * side + x; };
    int blocks = 0;
#if defined(__x86_64__)
    if (kHasAvx2) {
        TurnBlocksOf8(in, out, side);
        blocks = side / 8 * 8;
    }
#endif
    if (blocks == 0) {
        constexpr int kTile = 64;
        blocks = side / 4 * 4;
        for (int y0 = 0; y0 < blocks; y0 += kTile) {
            for (int x0 = 0; x0 < blocks; x0 += kTile) {
                for (int y = y0; y < std::min(y0 + kTile, blocks); y += 4) {
                    for (int x = x0; x < std::min(x0 + kTile, blocks); x += 4) {
                        // Target rows y..y + 3, columns x..x + 3, from source rows
                        // side - 1 - x .. side - 4 - x, columns y..y + 3.
#if defined(__SSE2__)
                        const auto load = [&](int k) {
                            return _mm_loadu_si128(
                                reinterpret_cast<const __m128i*>(source(y, side - 1 - x - k)));
                        };
                        const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
                        const __m128i t0 = _mm_unpacklo_epi32(r0, r1);
                        const __m128i t1 = _mm_unpacklo_epi32(r2, r3);
                        const __m128i t2 = _mm_unpackhi_epi32(r0, r1);
                        const __m128i t3 = _mm_unpackhi_epi32(r2, r3);
                        const auto store = [&](int k, __m128i v) {
                            _mm_storeu_si128(reinterpret_cast<__m128i*>(target(x, y + k)), v);
                        };
                        store(0, _mm_unpacklo_epi64(t0, t1));
                        store(1, _mm_unpackhi_epi64(t0, t1));
                        store(2, _mm_unpacklo_epi64(t2, t3));
                        store(3, _mm_unpackhi_epi64(t2, t3));
#else
                        for (int j = 0; j < 4; ++j)
                            for (int i = 0; i < 4; ++i)
                                *target(x + i, y + j) = *source(y + j, side - 1 - x - i);
#endif
                    }
                }
            }
        }
    }
    // The rows and columns beyond the last whole block.
    for (int y = 0; y < side; ++y)
        for (int x = y < blocks ? blocks : 0; x < side; ++x)
            *target(x, y) = *source(y, side - 1 - x);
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
    Traverse(
        game, index, [&](int i, int j) { return game.Links[i][j] > 0; },
        [&](int i) { MovePiece(game, i, dx, dy); });
}

void RotatePieceImage(TGame& game, int index) {
    const platform::Point cell = IndexToCell(index);
    int& rotation = game.Rotation[cell.y][cell.x];
    rotation = rotation + 1 > 4 ? rotation + 1 - 4 : rotation + 1;

    platform::ImageControl& piece = *game.Pieces[cell.y][cell.x];
    // The piece image is square: its side is its height.
    const int side = piece.height();
    if (side <= 0) return;
    const platform::Bitmap& bitmap = piece.picture();
    if (bitmap.width() == side && bitmap.height() == side) {
        // The turned image is made beside the old one, whose memory then waits for the next.
        RotationScratch.reset(side, side, platform::kUnfilled);
        TurnQuarterClockwise(bitmap, RotationScratch);
        std::swap(piece.editPicture(), RotationScratch);
        return;
    }
    // An image whose bitmap is not of its own size turns the side x side square of it, white
    // where the bitmap does not reach.
    LoadStoredPixels(bitmap, side, PixelBuf);
    if (PixelBuf2.size() < PixelBuf.size()) PixelBuf2.resize(PixelBuf.size());
    // Stored row a of the result is column side - 1 - a of the source read bottom up: on
    // screen, pixel (x, y) moves to (side - 1 - y, x), a quarter turn clockwise.
    for (int a = 0; a < side; ++a) {
        platform::Pixel* out = PixelBuf2.data() + std::size_t(a) * side;
        const platform::Pixel* in = PixelBuf.data() + (side - 1 - a);
        for (int i = 0; i < side; ++i) out[i] = in[std::size_t(i) * side];
    }
    StoreStoredPixels(PixelBuf2, side, piece);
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
    Traverse(
        game, 1, [&](int i, int j) { return game.Links[i][j] > 0; }, [&](int) { ++joined; });
    return joined == game.Count;
}

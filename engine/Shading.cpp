#include "engine/Shading.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/EngineState.h"
#include "engine/PixelTransfer.h"
#include "engine/ShadingWords.h"
#include "platform/system/Simd.h"

namespace {

using platform::kWhite;
using platform::Pixel;
using shading::Counts;
using shading::Darken;

// How far the shading looks for white, in rows and columns.
constexpr int kReach = 5;

// ---- Shading a square bitmap in place ------------------------------------------------------
//
// The whiteness of the piece is taken first, as bits, 64 pixels to a word. The words of a
// column of 64 pixels follow each other down the rows, with kReach rows of no white above and
// below them and a column of no white on either side. For pixel (x, y) and k = 1..5 the pair
// "k rows above or k columns to the right" and the pair "k rows below or k columns to the left"
// are then whole words: the word k rows up or down, or the row's own bits shifted by k. Ten
// such words added as counts give n for 64 pixels at once, for one row or, on the SIMD paths,
// for 2 or 4 rows side by side. A word of pixels with no white within reach (most of a large
// piece) is passed over after a few tests, and only the pixels that darken are read again.
// Shading never makes a pixel white nor changes a white one, so the bits taken before it are
// the bits after it.

enum class Path { Plain, Sse2, Avx2 };

// The words that a path works on at once: one row's, or those of 2 or 4 rows side by side.
template <Path kPath>
struct RowWords {
    using Type = std::uint64_t;
    static constexpr int kRows = 1;
};
template <>
struct RowWords<Path::Sse2> {
    using Type [[gnu::vector_size(16)]] = std::uint64_t;
    static constexpr int kRows = 2;
};
template <>
struct RowWords<Path::Avx2> {
    using Type [[gnu::vector_size(32)]] = std::uint64_t;
    static constexpr int kRows = 4;
};

// Vectors of words go by reference only: passed by value, the AVX2 ones would not fit the
// calling convention of the code around them.
template <class W>
[[gnu::always_inline]] inline void LoadWords(W& words, const std::uint64_t* at) {
    std::memcpy(&words, at, sizeof words);
}

[[gnu::always_inline]] inline bool NoBits(const std::uint64_t& word) {
    return word == 0;
}

#if defined(__SSE2__)
[[gnu::always_inline]] inline bool NoBits(const RowWords<Path::Sse2>::Type& words) {
    const __m128i all = reinterpret_cast<const __m128i&>(words);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_setzero_si128())) == 0xFFFF;
}
#endif

#if defined(__x86_64__)
// Not forced inline, which the compiler refuses in the path-neutral loop before that loop is
// inlined into ShadeSquareAvx2; it is inlined there, as the other AVX2 helpers are.
__attribute__((target("avx2"))) inline bool NoBits(const RowWords<Path::Avx2>::Type& words) {
    const __m256i all = reinterpret_cast<const __m256i&>(words);
    return _mm256_testz_si256(all, all) != 0;
}
#endif

template <Path kPath>
[[gnu::always_inline]] inline void ShadeSquareOn(platform::Bitmap& bitmap) {
    using W = typename RowWords<kPath>::Type;
    constexpr int kRows = RowWords<kPath>::kRows;
    const int side = bitmap.width();
    const int words = (side + 63) / 64;
    // Row y of a column at kReach + y; rows past the bitmap, read by the last rows, are zero.
    const int stride = side + 2 * kReach + kRows;
    std::vector<std::uint64_t>& whiteBits = Engine.WhiteBits;
    whiteBits.assign(std::size_t(words + 2) * std::size_t(stride), 0);
    const auto bitsAt = [&](int w, int y) {
        return whiteBits.data() + std::size_t(w + 1) * std::size_t(stride) + (kReach + y);
    };
    for (int y = 0; y < side; ++y) {
        const Pixel* row = bitmap.row(y).data();
        for (int w = 0; w < words; ++w) {
            const int count = std::min(64, side - 64 * w);
#if defined(__x86_64__)
            if constexpr (kPath == Path::Avx2) {
                *bitsAt(w, y) = shading::WhiteWordAvx2(row + 64 * w, count);
                continue;
            }
#endif
            *bitsAt(w, y) = shading::WhiteWord(row + 64 * w, count, kPath == Path::Sse2);
        }
    }

    alignas(32) std::uint64_t planes[5][kRows];
    for (int w = 0; w < words; ++w) {
        const int width = std::min(64, side - 64 * w);
        const std::uint64_t inside = width == 64 ? ~0ull : (1ull << width) - 1;
        // The pixels of the word in a group of rows, and in the last group, whose rows may
        // pass the bitmap's end.
        std::uint64_t rowsInside[2][kRows];
        const int lastGroup = (side - 1) / kRows * kRows;
        for (int j = 0; j < kRows; ++j) {
            rowsInside[0][j] = inside;
            rowsInside[1][j] = lastGroup + j < side ? inside : 0;
        }
        W insideRows, insideLastRows;
        LoadWords(insideRows, rowsInside[0]);
        LoadWords(insideLastRows, rowsInside[1]);
        for (int y0 = 0; y0 < side; y0 += kRows) {
            W here, next, previous, above, below;
            LoadWords(here, bitsAt(w, y0));
            const W coloured = ~here & (y0 == lastGroup ? insideLastRows : insideRows);
            if (NoBits(coloured)) continue;
            LoadWords(next, bitsAt(w + 1, y0));
            LoadWords(previous, bitsAt(w - 1, y0));
            // Bit i of `here >> k | next << (64 - k)` is pixel i + k of the row, of `here << k |
            // previous >> (64 - k)` pixel i - k.
            W terms[10];
            W near = W{};
            for (int k = 1; k <= kReach; ++k) {
                LoadWords(above, bitsAt(w, y0 - k));
                LoadWords(below, bitsAt(w, y0 + k));
                terms[k - 1] = above | here >> k | next << (64 - k);
                terms[kReach + k - 1] = below | here << k | previous >> (64 - k);
                near |= terms[k - 1] | terms[kReach + k - 1];
            }
            const W darkened = coloured & near;
            if (NoBits(darkened)) continue;
            W bit0, bit1, bit2, bit3;
            shading::CountTen(terms, bit0, bit1, bit2, bit3);
            std::memcpy(planes[0], &bit0, sizeof bit0);
            std::memcpy(planes[1], &bit1, sizeof bit1);
            std::memcpy(planes[2], &bit2, sizeof bit2);
            std::memcpy(planes[3], &bit3, sizeof bit3);
            std::memcpy(planes[4], &darkened, sizeof darkened);
            for (int j = 0; j < kRows; ++j) {
                if (planes[4][j] == 0) continue;
                // Only the pixels that darken count: white ones keep their colour.
                const Counts n{planes[0][j] & planes[4][j], planes[1][j] & planes[4][j],
                               planes[2][j] & planes[4][j], planes[3][j] & planes[4][j]};
                Pixel* pixels = bitmap.row(y0 + j).data() + 64 * w;
#if defined(__x86_64__)
                if constexpr (kPath == Path::Avx2) {
                    const std::ptrdiff_t room =
                        bitmap.pixels().data() + bitmap.pixels().size() - pixels;
                    shading::DarkenWordAvx2(pixels, n, planes[4][j], room);
                    continue;
                }
#endif
                shading::DarkenWord(pixels, n, planes[4][j], width, kPath == Path::Sse2);
            }
        }
    }
}

void ShadeSquarePlain(platform::Bitmap& bitmap) {
    ShadeSquareOn<Path::Plain>(bitmap);
}

#if defined(__SSE2__)
void ShadeSquareSse2(platform::Bitmap& bitmap) {
    ShadeSquareOn<Path::Sse2>(bitmap);
}
#endif

#if defined(__x86_64__)
__attribute__((target("avx2"))) void ShadeSquareAvx2(platform::Bitmap& bitmap) {
    ShadeSquareOn<Path::Avx2>(bitmap);
}
#endif

void ShadeSquare(platform::Bitmap& bitmap) {
    const platform::Simd simd = platform::simd();
#if defined(__x86_64__)
    if (simd >= platform::Simd::Avx2) return ShadeSquareAvx2(bitmap);
#endif
#if defined(__SSE2__)
    if (simd >= platform::Simd::Sse2) return ShadeSquareSse2(bitmap);
#endif
    ShadeSquarePlain(bitmap);
}

// ---- Shading in the stored order of the BMP form ---------------------------------------------

// In a window, bit kReach + k stands for the position k rows or columns away.
constexpr std::uint16_t kWindowMask = (1u << (2 * kReach + 1)) - 1;
constexpr std::uint16_t kSelfBit = 1u << kReach;

// Shades side x side pixels in stored order, the bottom row first, as ShadeSquare does on the
// picture itself. For an image whose bitmap is not of its own size.
void ShadeStoredPixels(Pixel* pixels, int side) {
    // Per column, the whiteness of the stored rows around the current one.
    std::vector<std::uint16_t>& columnWindows = Engine.ColumnWindows;
    columnWindows.assign(std::size_t(side), 0);
    auto white = [&](int y, int x) { return pixels[std::size_t(y) * side + x] == kWhite; };
    for (int x = 0; x < side; ++x)
        for (int k = 0; k <= kReach && k < side; ++k)
            if (white(k, x)) columnWindows[x] |= std::uint16_t(1u << (kReach + k));

    for (int y = 0; y < side; ++y) {
        Pixel* row = pixels + std::size_t(y) * side;
        std::uint16_t rowWindow = 0;
        for (int k = 0; k <= kReach && k < side; ++k)
            if (row[k] == kWhite) rowWindow |= std::uint16_t(1u << (kReach + k));
        for (int x = 0; x < side; ++x) {
            if (row[x] != kWhite) {
                const unsigned around = (columnWindows[x] | rowWindow) & kWindowMask & ~kSelfBit;
                const int n = std::popcount(around);
                if (n > 0) row[x] = Darken(row[x], n);
            }
            rowWindow >>= 1;
            if (x + 1 + kReach < side && row[x + 1 + kReach] == kWhite)
                rowWindow |= std::uint16_t(1u << (2 * kReach));
        }
        const int entering = y + 1 + kReach;
        for (int x = 0; x < side; ++x) {
            columnWindows[x] >>= 1;
            if (entering < side && white(entering, x))
                columnWindows[x] |= std::uint16_t(1u << (2 * kReach));
        }
    }
}

}  // namespace

void ShadePiece(TGame& game, int row, int col) {
    platform::ImageControl& piece = *game.Pieces[row][col];
    const int side = piece.height();
    const platform::Bitmap& bitmap = piece.picture();
    if (side <= 0) return;
    if (bitmap.width() == side && bitmap.height() == side) {
        ShadeSquare(piece.editPicture());
        return;
    }
    // An image whose bitmap is not of its own size takes a side x side bitmap, white where the
    // old one does not reach.
    LoadStoredPixels(bitmap, side, Engine.PixelBuf);
    ShadeStoredPixels(Engine.PixelBuf.data(), side);
    StoreStoredPixels(Engine.PixelBuf, side, piece);
}

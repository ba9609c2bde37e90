// ShadePiece: the darkening of the pixels near white, declared with the cutting it belongs to.
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/Cutting.h"
#include "engine/PixelTransfer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using platform::kWhite;
using platform::Pixel;

// How far the shading looks for white, in rows and columns.
constexpr int kReach = 5;

// Each colour byte v keeps v * (8 - n) div 8: the same as v - (v / 8) * n truncated toward
// zero and raised to 0, for every byte and n in 0..10.
Pixel Darken(Pixel p, int n) {
    if (n >= 9) return p & 0xFF000000u;
    const unsigned keep = unsigned(8 - n);
    const unsigned r = ((p >> 16) & 0xFF) * keep >> 3;
    const unsigned g = ((p >> 8) & 0xFF) * keep >> 3;
    const unsigned b = (p & 0xFF) * keep >> 3;
    return (p & 0xFF000000u) | r << 16 | g << 8 | b;
}

// ---- Shading a square bitmap in place ------------------------------------------------------
//
// The whiteness of the piece is kept as bits, 64 pixels to a word, one row of words per pixel
// row, with a word of no white on either side. For pixel (x, y) and k = 1..5 the pair "k rows
// above or k columns to the right" and the pair "k rows below or k columns to the left" are
// then whole words: a row's word, or the row's bits shifted by k. Adding the ten words as
// 4-bit counts, 64 at a time, gives n for 64 pixels at once, and a word of pixels with no white
// within reach (most of a large piece) is passed over after a few tests. Only the pixels that
// darken are read again. Shading never makes a pixel white nor changes a white one, so the
// bits taken before it are the bits after it.

// Rows of whiteness bits; kept between calls so that shading allocates nothing once it has
// seen its largest piece.
std::vector<std::uint64_t> WhiteBits;

// Bit i of the result is 1 where pixel i of the 64 at `row` is white.
std::uint64_t whiteWord(const Pixel* row, int count) {
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    const __m128i white = _mm_set1_epi32(int(kWhite));
    for (; i + 16 <= count; i += 16) {
        const auto eq = [&](int k) {
            return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + k)),
                                   white);
        };
        const __m128i lo = _mm_packs_epi32(eq(0), eq(4));
        const __m128i hi = _mm_packs_epi32(eq(8), eq(12));
        bits |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))) << i;
    }
#endif
    for (; i < count; ++i) bits |= std::uint64_t(row[i] == kWhite) << i;
    return bits;
}

// A 4-bit count in four bit planes, 64 counts side by side.
struct Counts {
    std::uint64_t bit0 = 0, bit1 = 0, bit2 = 0, bit3 = 0;
    void add(std::uint64_t ones) {
        std::uint64_t carry = bit0 & ones;
        bit0 ^= ones;
        const std::uint64_t carry1 = bit1 & carry;
        bit1 ^= carry;
        const std::uint64_t carry2 = bit2 & carry1;
        bit2 ^= carry1;
        bit3 ^= carry2;
    }
    int at(int i) const {
        return int((bit0 >> i & 1) | (bit1 >> i & 1) << 1 | (bit2 >> i & 1) << 2 |
                   (bit3 >> i & 1) << 3);
    }
};

#if defined(__SSE2__)
// Lane j of Lanes[k][nibble] is (nibble >> j & 1) << k: four bits of a count plane spread over
// four 32-bit lanes, weighted by the plane's value.
struct LaneTable {
    alignas(16) std::uint32_t lanes[4][16][4];
    constexpr LaneTable() : lanes{} {
        for (int k = 0; k < 4; ++k)
            for (int nibble = 0; nibble < 16; ++nibble)
                for (int j = 0; j < 4; ++j)
                    lanes[k][nibble][j] = std::uint32_t((nibble >> j & 1) << k);
    }
};
constexpr LaneTable kLanes;

__m128i lanesOf(int k, unsigned nibble) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes.lanes[k][nibble]));
}
#endif

// Darkens the pixels of one word that have a count, n.at(i) for pixel i; a count of 0 leaves a
// pixel as it is. Four pixels at a time: each colour byte v becomes v * keep div 8 with keep =
// 8 - n raised to 0, the fourth byte kept.
void DarkenWord(Pixel* pixels, const Counts& n, std::uint64_t darkened, int width) {
#if defined(__SSE2__)
    const __m128i eight = _mm_set1_epi32(8);
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        if ((darkened >> i & 15) == 0) continue;
        const __m128i count = _mm_add_epi32(_mm_add_epi32(lanesOf(0, unsigned(n.bit0 >> i & 15)),
                                                          lanesOf(1, unsigned(n.bit1 >> i & 15))),
                                            _mm_add_epi32(lanesOf(2, unsigned(n.bit2 >> i & 15)),
                                                          lanesOf(3, unsigned(n.bit3 >> i & 15))));
        __m128i keep = _mm_sub_epi32(eight, count);
        keep = _mm_andnot_si128(_mm_srai_epi32(keep, 31), keep);  // below 0 is 0
        // The same factor in both 16-bit halves of a lane, for the bytes 0 and 2 (blue, red)
        // and, shifted down, 1 and 3 (green and the fourth).
        const __m128i factor = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i even = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, lowBytes), factor), 3);
        const __m128i odd = _mm_srli_epi16(
            _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(p, 8), lowBytes), factor), 3);
        const __m128i shaded = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
        _mm_storeu_si128(
            at, _mm_or_si128(_mm_and_si128(shaded, colourBytes), _mm_andnot_si128(colourBytes, p)));
    }
    darkened = i >= 64 ? 0 : darkened >> i << i;
#endif
    for (; darkened != 0; darkened &= darkened - 1) {
        const int k = std::countr_zero(darkened);
        pixels[k] = Darken(pixels[k], n.at(k));
    }
}

void ShadeSquare(platform::Bitmap& bitmap) {
    const int side = bitmap.width();
    const int words = (side + 63) / 64;
    // Row y's words start at (y + kReach) * stride + 1; the rows and words around are zero.
    const int stride = words + 2;
    WhiteBits.assign(std::size_t(side + 2 * kReach) * std::size_t(stride), 0);
    const auto bitsOf = [&](int y) {
        return WhiteBits.data() + std::size_t(y + kReach) * stride + 1;
    };
    const auto takeRow = [&](int y) {
        const Pixel* row = bitmap.row(y).data();
        std::uint64_t* out = bitsOf(y);
        for (int w = 0; w < words; ++w)
            out[w] = whiteWord(row + 64 * w, std::min(64, side - 64 * w));
    };
    for (int y = 0; y < std::min(kReach, side); ++y) takeRow(y);

    for (int y = 0; y < side; ++y) {
        // The rows within reach below have their bits before row y is shaded.
        if (y + kReach < side) takeRow(y + kReach);
        const std::uint64_t* here = bitsOf(y);
        Pixel* row = bitmap.row(y).data();
        for (int w = 0; w < words; ++w) {
            const int width = std::min(64, side - 64 * w);
            const std::uint64_t inside = width == 64 ? ~0ull : (1ull << width) - 1;
            const std::uint64_t coloured = ~here[w] & inside;
            if (coloured == 0) continue;
            std::uint64_t above[kReach], below[kReach], right[kReach], left[kReach];
            std::uint64_t near = 0;
            for (int k = 1; k <= kReach; ++k) {
                above[k - 1] = bitsOf(y - k)[w];
                below[k - 1] = bitsOf(y + k)[w];
                // Bit i of right is pixel i + k of the row, bit i of left pixel i - k.
                right[k - 1] = here[w] >> k | here[w + 1] << (64 - k);
                left[k - 1] = here[w] << k | here[w - 1] >> (64 - k);
                near |= above[k - 1] | below[k - 1] | right[k - 1] | left[k - 1];
            }
            std::uint64_t darkened = coloured & near;
            if (darkened == 0) continue;
            Counts n;
            for (int k = 0; k < kReach; ++k) {
                n.add(above[k] | right[k]);
                n.add(below[k] | left[k]);
            }
            Pixel* pixels = row + 64 * w;
            n.bit0 &= coloured;
            n.bit1 &= coloured;
            n.bit2 &= coloured;
            n.bit3 &= coloured;
            DarkenWord(pixels, n, darkened, width);
        }
    }
}

// ---- Shading in the stored order of the BMP form ---------------------------------------------

// Per column, the whiteness of the stored rows around the current one.
std::vector<std::uint16_t> ColumnWindows;

// In a window, bit kReach + k stands for the position k rows or columns away.
constexpr std::uint16_t kWindowMask = (1u << (2 * kReach + 1)) - 1;
constexpr std::uint16_t kSelfBit = 1u << kReach;

// Shades side x side pixels in stored order, the bottom row first, as ShadeSquare does on the
// picture itself. For an image whose bitmap is not of its own size.
void ShadeStoredPixels(Pixel* pixels, int side) {
    ColumnWindows.assign(std::size_t(side), 0);
    auto white = [&](int y, int x) { return pixels[std::size_t(y) * side + x] == kWhite; };
    for (int x = 0; x < side; ++x)
        for (int k = 0; k <= kReach && k < side; ++k)
            if (white(k, x)) ColumnWindows[x] |= std::uint16_t(1u << (kReach + k));

    for (int y = 0; y < side; ++y) {
        Pixel* row = pixels + std::size_t(y) * side;
        std::uint16_t rowWindow = 0;
        for (int k = 0; k <= kReach && k < side; ++k)
            if (row[k] == kWhite) rowWindow |= std::uint16_t(1u << (kReach + k));
        for (int x = 0; x < side; ++x) {
            if (row[x] != kWhite) {
                const unsigned around = (ColumnWindows[x] | rowWindow) & kWindowMask & ~kSelfBit;
                const int n = std::popcount(around);
                if (n > 0) row[x] = Darken(row[x], n);
            }
            rowWindow >>= 1;
            if (x + 1 + kReach < side && row[x + 1 + kReach] == kWhite)
                rowWindow |= std::uint16_t(1u << (2 * kReach));
        }
        const int entering = y + 1 + kReach;
        for (int x = 0; x < side; ++x) {
            ColumnWindows[x] >>= 1;
            if (entering < side && white(entering, x))
                ColumnWindows[x] |= std::uint16_t(1u << (2 * kReach));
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
    LoadStoredPixels(bitmap, side, PixelBuf);
    ShadeStoredPixels(PixelBuf.data(), side);
    StoreStoredPixels(PixelBuf, side, piece);
}

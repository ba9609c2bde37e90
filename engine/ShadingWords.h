#pragma once

// The word helpers of shading (Shading.cpp), apart from its rule: whiteness as bits, 64
// pixels to a word; counts of up to 15 in four bit planes, 64 counts side by side; and the
// darkening of the pixels of a word by their counts. WhiteWord and DarkenWord have an SSE2
// path, taken when `sse2` is true and the build has SSE2, and a plain one, and both give the
// same bits and pixels. Inline, as the shading loop calls them for every word of every row.

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/forms/Bitmap.h"

namespace shading {

using platform::kWhite;
using platform::Pixel;

// Each colour byte v keeps v * (8 - n) div 8: the same as v - (v / 8) * n truncated toward
// zero and raised to 0, for every byte and n in 0..10.
inline Pixel Darken(Pixel p, int n) {
    if (n >= 9) return p & 0xFF000000u;
    const unsigned keep = unsigned(8 - n);
    const unsigned r = ((p >> 16) & 0xFF) * keep >> 3;
    const unsigned g = ((p >> 8) & 0xFF) * keep >> 3;
    const unsigned b = (p & 0xFF) * keep >> 3;
    return (p & 0xFF000000u) | r << 16 | g << 8 | b;
}

// Bit i of the result is 1 where pixel i of the `count` (up to 64) at `row` is white.
inline std::uint64_t WhiteWord(const Pixel* row, int count, [[maybe_unused]] bool sse2) {
    std::uint64_t bits = 0;
    int i = 0;
#if defined(__SSE2__)
    if (sse2) {
        const __m128i white = _mm_set1_epi32(int(kWhite));
        for (; i + 16 <= count; i += 16) {
            const auto eq = [&](int k) {
                return _mm_cmpeq_epi32(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i + k)), white);
            };
            const __m128i lo = _mm_packs_epi32(eq(0), eq(4));
            const __m128i hi = _mm_packs_epi32(eq(8), eq(12));
            bits |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(lo, hi)))) << i;
        }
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
inline constexpr LaneTable kLanes;

inline __m128i LanesOf(int k, unsigned nibble) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kLanes.lanes[k][nibble]));
}
#endif

// Darkens the pixels of one word that have a count, n.at(i) for pixel i; a count of 0 leaves a
// pixel as it is. Four pixels at a time: each colour byte v becomes v * keep div 8 with keep =
// 8 - n raised to 0, the fourth byte kept.
inline void DarkenWord(Pixel* pixels, const Counts& n, std::uint64_t darkened, int width,
                       [[maybe_unused]] bool sse2) {
#if defined(__SSE2__)
    if (sse2) {
        const __m128i eight = _mm_set1_epi32(8);
        const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
        const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
        int i = 0;
        for (; i + 4 <= width; i += 4) {
            if ((darkened >> i & 15) == 0) continue;
            const __m128i count =
                _mm_add_epi32(_mm_add_epi32(LanesOf(0, unsigned(n.bit0 >> i & 15)),
                                            LanesOf(1, unsigned(n.bit1 >> i & 15))),
                              _mm_add_epi32(LanesOf(2, unsigned(n.bit2 >> i & 15)),
                                            LanesOf(3, unsigned(n.bit3 >> i & 15))));
            __m128i keep = _mm_sub_epi32(eight, count);
            keep = _mm_andnot_si128(_mm_srai_epi32(keep, 31), keep);  // below 0 is 0
            // The same factor in both 16-bit halves of a lane, for the bytes 0 and 2 (blue, red)
            // and, shifted down, 1 and 3 (green and the fourth).
            const __m128i factor = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
            __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
            const __m128i p = _mm_loadu_si128(at);
            const __m128i even =
                _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(p, lowBytes), factor), 3);
            const __m128i odd = _mm_srli_epi16(
                _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi16(p, 8), lowBytes), factor), 3);
            const __m128i shaded = _mm_or_si128(even, _mm_slli_epi16(odd, 8));
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(shaded, colourBytes),
                                              _mm_andnot_si128(colourBytes, p)));
        }
        darkened = i >= 64 ? 0 : darkened >> i << i;
    }
#endif
    for (; darkened != 0; darkened &= darkened - 1) {
        const int k = std::countr_zero(darkened);
        pixels[k] = Darken(pixels[k], n.at(k));
    }
}

}  // namespace shading

#pragma once

// The word helpers of shading (Shading.cpp), apart from its rule: whiteness as bits, 64
// pixels to a word; the count of ten bits at each of 64 places, in four bit planes; and the
// darkening of the pixels of a word by their counts. WhiteWord and DarkenWord have an SSE2
// path, taken when `sse2` is true and the build has SSE2, and a plain one; WhiteWordAvx2 and
// DarkenWordAvx2 are their AVX2 paths, for a processor that has it. Every path gives the same
// bits and pixels. Inline, as the shading loop calls them for every word of every row.

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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
    int at(int i) const {
        return int((bit0 >> i & 1) | (bit1 >> i & 1) << 1 | (bit2 >> i & 1) << 2 |
                   (bit3 >> i & 1) << 3);
    }
};

// Counts, at every bit place, how many of the ten words have a 1 there: the four bit planes of
// the count, from full adders (three bits to their sum and carry) and half adders. `W` is a
// word or a vector of words, one count for each bit of each.
template <class W>
[[gnu::always_inline]] inline void CountTen(const W (&t)[10], W& bit0, W& bit1, W& bit2, W& bit3) {
    const auto full = [](const W& a, const W& b, const W& c, W& sum, W& carry) {
        const W ab = a ^ b;
        sum = ab ^ c;
        carry = (a & b) | (ab & c);
    };
    W s1, s2, s3, s4, c1, c2, c3, c4;
    full(t[0], t[1], t[2], s1, c1);
    full(t[3], t[4], t[5], s2, c2);
    full(t[6], t[7], t[8], s3, c3);
    full(s1, s2, s3, s4, c4);
    bit0 = s4 ^ t[9];
    const W c5 = s4 & t[9];
    W d1, e1, e2;
    full(c1, c2, c3, d1, e1);
    full(d1, c4, c5, bit1, e2);
    bit2 = e1 ^ e2;
    bit3 = e1 & e2;
}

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

#if defined(__x86_64__)

// Bytes[b] holds bit j of b in its byte j: eight bits of a count plane as eight byte counts.
struct ByteSpread {
    std::uint64_t bytes[256];
    constexpr ByteSpread() : bytes{} {
        for (int b = 0; b < 256; ++b)
            for (int j = 0; j < 8; ++j) bytes[b] |= std::uint64_t(b >> j & 1) << (8 * j);
    }
};
inline constexpr ByteSpread kByteSpread;

// All ones in the lanes of the eight pixels at `at` that are white.
__attribute__((target("avx2"))) inline __m256i WhiteLanes(const Pixel* at) {
    return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                              _mm256_set1_epi32(int(kWhite)));
}

__attribute__((target("avx2"))) inline std::uint64_t WhiteWordAvx2(const Pixel* row, int count) {
    // The packs keep each 128-bit half apart: the 4-pixel parts come out in the order 0, 2, 4,
    // 6 of the low half, 1, 3, 5, 7 of the high one.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::uint64_t bits = 0;
    int i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i low = _mm256_packs_epi32(WhiteLanes(row + i), WhiteLanes(row + i + 8));
        const __m256i high = _mm256_packs_epi32(WhiteLanes(row + i + 16), WhiteLanes(row + i + 24));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packs_epi16(low, high), order);
        bits |= std::uint64_t(unsigned(_mm256_movemask_epi8(bytes))) << i;
    }
    for (; i + 8 <= count; i += 8)
        bits |=
            std::uint64_t(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(WhiteLanes(row + i)))))
            << i;
    for (; i < count; ++i) bits |= std::uint64_t(row[i] == kWhite) << i;
    return bits;
}

// DarkenWord eight pixels at a time, from the first left to darken: their counts as bytes,
// keep = 8 - n saturated at 0, and each byte of a pixel multiplied as a 16-bit number by its
// keep, or by 8 for the fourth byte, and divided by 8. The counts must be 0 but where pixels
// darken: a pixel of count 0 keeps its colour, so the eight may pass the word's end into the
// `room` pixels that follow in memory, which keep theirs.
__attribute__((target("avx2"))) inline void DarkenWordAvx2(Pixel* pixels, const Counts& n,
                                                           std::uint64_t darkened,
                                                           std::ptrdiff_t room) {
    const __m128i eights = _mm_set1_epi8(8);
    const __m256i zero = _mm256_setzero_si256();
    // Byte 8 of each half holds 8; -1 gives 0. The low 16-bit halves of a pixel's bytes in the
    // unpacked low halves are pixels 0, 1 and 4, 5, in the high halves 2, 3 and 6, 7.
    const __m256i lowFactors =
        _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 8, -1, 1, -1, 1, -1, 1, -1, 8, -1, 4, -1, 4, -1, 4,
                         -1, 8, -1, 5, -1, 5, -1, 5, -1, 8, -1);
    const __m256i highFactors =
        _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 8, -1, 3, -1, 3, -1, 3, -1, 8, -1, 6, -1, 6, -1, 6,
                         -1, 8, -1, 7, -1, 7, -1, 7, -1, 8, -1);
    while (darkened != 0) {
        const int i = std::countr_zero(darkened);
        if (i + 8 > room) break;
        const std::uint64_t counts = kByteSpread.bytes[n.bit0 >> i & 0xFF] +
                                     (kByteSpread.bytes[n.bit1 >> i & 0xFF] << 1) +
                                     (kByteSpread.bytes[n.bit2 >> i & 0xFF] << 2) +
                                     (kByteSpread.bytes[n.bit3 >> i & 0xFF] << 3);
        darkened &= ~std::uint64_t(0xFF) << i;  // the bits below i + 8
        // The eight keeps, then 8 in the upper eight bytes (8 - 0), in both halves.
        const __m256i keeps = _mm256_broadcastsi128_si256(
            _mm_subs_epu8(eights, _mm_cvtsi64_si128(std::int64_t(counts))));
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i p = _mm256_loadu_si256(at);
        const __m256i low =
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(p, zero),
                                                 _mm256_shuffle_epi8(keeps, lowFactors)),
                              3);
        const __m256i high =
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(p, zero),
                                                 _mm256_shuffle_epi8(keeps, highFactors)),
                              3);
        _mm256_storeu_si256(at, _mm256_packus_epi16(low, high));
    }
    // The last pixels of the bitmap.
    for (; darkened != 0; darkened &= darkened - 1) {
        const int k = std::countr_zero(darkened);
        pixels[k] = Darken(pixels[k], n.at(k));
    }
}

#endif

}  // namespace shading

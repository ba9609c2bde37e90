/*
 * Turns a square of pixels a quarter clockwise, choosing from the processor's SIMD level between
 * an AVX2 kernel of 8 x 8 transposes and a 4 x 4 kernel with an SSE2 or plain inner step. Both
 * kernels walk the square in 64-pixel tiles and cover only whole blocks, and the public function
 * finishes the remaining rows and columns pixel by pixel. Each target pixel at row y, column x
 * comes from source row side - 1 - x, column y.
 */
#include "engine/QuarterTurn.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/system/Simd.h"

namespace {

using platform::Pixel;

// The blocks go in tiles of this many rows and columns, which stay in the cache.
constexpr int kTile = 64;

#if defined(__x86_64__)
// The turn in 8 x 8 blocks with AVX2, over the first side / 8 * 8 rows and columns.
__attribute__((target("avx2"))) void TurnBlocksOf8(const Pixel* in, Pixel* out, int side) {
    // Blocks run to the largest multiple of 8: for side 21 that is 16 rows and columns, which
    // leaves 5 for the border loop.
    const int blocks = side / 8 * 8;
    for (int y0 = 0; y0 < blocks; y0 += kTile) {
        for (int x0 = 0; x0 < blocks; x0 += kTile) {
            for (int y = y0; y < std::min(y0 + kTile, blocks); y += 8) {
                for (int x = x0; x < std::min(x0 + kTile, blocks); x += 8) {
                    // Target rows y..y + 7, columns x..x + 7, from source rows
                    // side - 1 - x .. side - 8 - x, columns y..y + 7: a transpose.
                    __m256i r[8];
                    // Row k of the block is source row side - 1 - x - k, so the eight loads climb
                    // the source upward, each eight pixels wide from column y.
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
                        // The unpacks have transposed each 128-bit half as a 4 x 4 block, so u[i]
                        // holds column i in its low half and column 4 + i in its high half. 0x20
                        // joins the low halves of u[i] and u[i + 4] into target row y + i; 0x31
                        // joins the high halves into row y + 4 + i.
                        _mm256_storeu_si256(low, _mm256_permute2x128_si256(u[i], u[i + 4], 0x20));
                        _mm256_storeu_si256(high, _mm256_permute2x128_si256(u[i], u[i + 4], 0x31));
                    }
                }
            }
        }
    }
}
#endif

// The turn in 4 x 4 blocks, with SSE2 where the build has it and `sse2` asks for it, over the
// first side / 4 * 4 rows and columns.
void TurnBlocksOf4(const Pixel* in, Pixel* out, int side, [[maybe_unused]] bool sse2) {
    const auto source = [&](int x, int y) { return in + std::size_t(y) * side + x; };
    const auto target = [&](int x, int y) { return out + std::size_t(y) * side + x; };
    // Here the multiple is 4: side 21 gives 20, so the border loop handles only row 20 and column
    // 20.
    const int blocks = side / 4 * 4;
    for (int y0 = 0; y0 < blocks; y0 += kTile) {
        for (int x0 = 0; x0 < blocks; x0 += kTile) {
            for (int y = y0; y < std::min(y0 + kTile, blocks); y += 4) {
                for (int x = x0; x < std::min(x0 + kTile, blocks); x += 4) {
                    // Target rows y..y + 3, columns x..x + 3, from source rows
                    // side - 1 - x .. side - 4 - x, columns y..y + 3.
#if defined(__SSE2__)
                    if (sse2) {
                        const auto load = [&](int k) {
                            return _mm_loadu_si128(
                                reinterpret_cast<const __m128i*>(source(y, side - 1 - x - k)));
                        };
                        const __m128i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
                        // The 32-bit and then 64-bit unpacks transpose the four loaded rows, so
                        // store k receives pixel k of r0..r3, which is target row y + k.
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
                        // Skips the scalar step, which serves builds or processors without SSE2.
                        continue;
                    }
#endif
                    for (int j = 0; j < 4; ++j)
                        for (int i = 0; i < 4; ++i)
                            *target(x + i, y + j) = *source(y + j, side - 1 - x - i);
                }
            }
        }
    }
}

}  // namespace

void TurnQuarterClockwise(const Pixel* from, Pixel* to, int side) {
    const platform::Simd simd = platform::simd();
    int blocks = 0;
#if defined(__x86_64__)
    if (simd >= platform::Simd::Avx2) {
        TurnBlocksOf8(from, to, side);
        blocks = side / 8 * 8;
    }
#endif
    // blocks stays 0 when AVX2 is absent or side is under 8, so a side of 5 on an AVX2 processor
    // still takes the 4 x 4 path and covers 4.
    if (blocks == 0) {
        // The SSE2 step is requested only at the Sse2 level or above, and it also needs a build
        // with SSE2.
        TurnBlocksOf4(from, to, side, simd >= platform::Simd::Sse2);
        blocks = side / 4 * 4;
    }
    // The rows and columns beyond the last whole block.
    for (int y = 0; y < side; ++y)
        for (int x = y < blocks ? blocks : 0; x < side; ++x)
            to[std::size_t(y) * side + x] = from[std::size_t(side - 1 - x) * side + y];
}

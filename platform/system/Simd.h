#pragma once

namespace platform {

// The instruction sets that the pixel kernels have paths for, each with those before it: the
// quarter turn (engine/QuarterTurn.cpp) has AVX2, SSE2 and plain paths, shading's words
// (engine/ShadingWords.h) AVX2, SSE2 and plain ones, the rows of 24-bit BMP files
// (platform/pictures/BmpCodec.cpp) SSSE3 and plain ones, and the swap that puts the rows of a
// 32-bit one top first (the same file) AVX2 and plain ones. Every path gives the same pixels.
enum class Simd { Plain, Sse2, Ssse3, Avx2 };

// The most that this processor has and this build can use, asked once.
Simd processorSimd();
// The most that the kernels use now: the processor's, or less under a SimdLimit.
Simd simd();

// While it lives the kernels take no path above `limit`, so that a test can run every path on
// a processor that has them all. For tests only, and for one thread.
class SimdLimit {
public:
    explicit SimdLimit(Simd limit);
    ~SimdLimit();
    SimdLimit(const SimdLimit&) = delete;
    SimdLimit& operator=(const SimdLimit&) = delete;

private:
    Simd previous_;
};

// "plain", "sse2", "ssse3" or "avx2".
const char* simdName(Simd simd);

}  // namespace platform

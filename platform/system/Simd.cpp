/*
 * Asks the processor for its instruction sets once and caches the answer, then caps it by Limit.
 * SimdLimit lowers Limit for its lifetime and restores the previous value on destruction, so
 * nested limits unwind in reverse order.
 */
#include "platform/system/Simd.h"

#include <algorithm>

namespace platform {

namespace {

Simd Limit = Simd::Avx2;

Simd askProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    // The features are read first, as this may run before the constructor that would read
    // them.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return Simd::Avx2;
    if (__builtin_cpu_supports("ssse3")) return Simd::Ssse3;
#if defined(__SSE2__)
    // SSE2 is reported only when the build itself targets it; otherwise the answer falls through
    // to Plain.
    return Simd::Sse2;
#endif
#endif
    return Simd::Plain;
}

}  // namespace

Simd processorSimd() {
    static const Simd kProcessor = askProcessor();
    return kProcessor;
}

Simd simd() {
    // The enum's order makes min the lesser set; with Limit left at Avx2 the processor's own
    // answer stands.
    return std::min(processorSimd(), Limit);
}

SimdLimit::SimdLimit(Simd limit) : previous_(Limit) {
    Limit = limit;
}

SimdLimit::~SimdLimit() {
    Limit = previous_;
}

const char* simdName(Simd simd) {
    switch (simd) {
        case Simd::Plain:
            return "plain";
        case Simd::Sse2:
            return "sse2";
        case Simd::Ssse3:
            return "ssse3";
        case Simd::Avx2:
            return "avx2";
    }
    return "?";
}

}  // namespace platform

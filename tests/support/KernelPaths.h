// What the tests of the pixel kernels' paths share: the sides they try, and the paths by name.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/system/Simd.h"

namespace platform {

// A path by its name in the tests' output.
inline void PrintTo(Simd simd, std::ostream* out) {
    *out << simdName(simd);
}

}  // namespace platform

namespace testing_support {

// Every side from 1 to 70, which meets every remainder of the 4 x 4 and 8 x 8 blocks and of
// the 16-pixel steps, and more than one 64-pixel tile or word; and the sides of real pieces.
inline std::vector<int> KernelSides() {
    std::vector<int> sides;
    for (int side = 1; side <= 70; ++side) sides.push_back(side);
    for (int side : {112, 219, 692}) sides.push_back(side);
    return sides;
}

// Runs the rest of the test on `path`, or skips it where the processor lacks the path.
#define RUN_ON_PATH(path)                                                                \
    if (platform::processorSimd() < (path))                                              \
        GTEST_SKIP() << "this processor has no " << platform::simdName(path) << " path"; \
    const platform::SimdLimit onPath(path)

inline std::string SimdName(const ::testing::TestParamInfo<platform::Simd>& test) {
    return platform::simdName(test.param);
}

}  // namespace testing_support

// Each path of the rows of 24-bit BMP files, SSSE3 and plain, and of putting the rows of a
// 32-bit one top first, AVX2 and plain, against the plain loop of the format, byte for byte and
// pixel for pixel, at every width from 1 to 70 and at the sides of real pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/pictures/BmpCodec.h"
#include "platform/system/Simd.h"
#include "support/KernelPaths.h"
#include "testkit/BmpFile.h"

namespace {

using platform::Bitmap;
using platform::Pixel;
using platform::Simd;
using testing_support::KernelSides;
using testkit::Bytes;

constexpr int kRows = 3;

// The same bytes on every run.
std::uint8_t noiseByte(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return std::uint8_t(state >> 16);
}

class Bmp24RowPaths : public ::testing::TestWithParam<Simd> {};

TEST_P(Bmp24RowPaths, WriteTheBytesOfThePlainLoop) {
    RUN_ON_PATH(GetParam());
    for (int width : KernelSides()) {
        std::uint32_t state = std::uint32_t(width);
        Bitmap bitmap(width, kRows);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < width; ++x) {
                Pixel p = 0;
                for (int k = 0; k < 4; ++k) p = p << 8 | noiseByte(state);
                bitmap.setPixel(x, y, p);
            }
        const Bytes bytes = platform::encodeBmp24(bitmap);

        // Bottom row first; blue, green, red; the fourth byte dropped; each row padded with
        // zeros to whole 32-bit words.
        const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
        Bytes want(stride * kRows, 0);
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = bitmap.pixel(x, y);
                std::uint8_t* at = want.data() + std::size_t(kRows - 1 - y) * stride + 3 * x;
                at[0] = std::uint8_t(p);
                at[1] = std::uint8_t(p >> 8);
                at[2] = std::uint8_t(p >> 16);
            }
        ASSERT_EQ(bytes.size(), 54 + want.size()) << "width " << width;
        EXPECT_TRUE(std::equal(want.begin(), want.end(), bytes.begin() + 54)) << "width " << width;
    }
}

TEST_P(Bmp24RowPaths, ReadThePixelsOfThePlainLoop) {
    RUN_ON_PATH(GetParam());
    for (int width : KernelSides()) {
        std::uint32_t state = std::uint32_t(width) * 7u;
        testkit::BmpFile file{.width = width, .height = kRows, .bits = 24};
        for (int y = 0; y < kRows; ++y) {
            Bytes row(file.stride());
            for (std::uint8_t& byte : row) byte = noiseByte(state);
            file.rows.push_back(row);
        }
        const Bitmap bitmap = platform::decodeBmp(file.build());

        ASSERT_EQ(bitmap.width(), width);
        ASSERT_EQ(bitmap.height(), kRows);
        int wrong = 0;
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint8_t* p = file.rows[std::size_t(y)].data() + 3 * x;
                const Pixel want = Pixel(p[2]) << 16 | Pixel(p[1]) << 8 | p[0];
                if (bitmap.pixel(x, y) != want && wrong++ == 0)
                    ADD_FAILURE() << "width " << width << ": pixel (" << x << ", " << y << ") is "
                                  << bitmap.pixel(x, y) << ", not " << want;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, Bmp24RowPaths, ::testing::Values(Simd::Ssse3, Simd::Plain),
                         testing_support::SimdName);

class Bmp32RowPaths : public ::testing::TestWithParam<Simd> {};

// The rows as a file holds them, bottom first, their fourth bytes not 0, of an odd and an even
// height: the bitmap is the top row first, each pixel's colour kept and its fourth byte cleared.
TEST_P(Bmp32RowPaths, PutTheRowsTopFirstAndClearTheFourthByte) {
    RUN_ON_PATH(GetParam());
    for (int width : KernelSides())
        for (int height : {kRows, kRows + 1}) {
            std::uint32_t state = std::uint32_t(width * height);
            Bitmap asFiled(width, height);
            for (Pixel& p : asFiled.pixels())
                for (int k = 0; k < 4; ++k) p = p << 8 | noiseByte(state);
            Bitmap bitmap = asFiled;
            platform::finishBmp32Rows(bitmap, false);

            int wrong = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const Pixel want = asFiled.row(height - 1 - y)[std::size_t(x)] & 0xFFFFFF;
                    if (bitmap.pixel(x, y) != want && wrong++ == 0)
                        ADD_FAILURE() << width << " x " << height << ": pixel (" << x << ", " << y
                                      << ") is " << bitmap.pixel(x, y) << ", not " << want;
                }
        }
}

INSTANTIATE_TEST_SUITE_P(Paths, Bmp32RowPaths, ::testing::Values(Simd::Avx2, Simd::Plain),
                         testing_support::SimdName);

}  // namespace

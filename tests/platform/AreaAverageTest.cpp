#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/pictures/AreaAverage.h"

namespace {

using platform::Bitmap;
using platform::Pixel;

// Colour channel `shift` of pixel (x, y) of `target`, as the mean over the area it covers of
// `source`, worked out here from the overlap of the two pixels' squares.
double areaAverage(const Bitmap& source, int width, int height, int x, int y, int shift) {
    const double sx = double(source.width()) / width, sy = double(source.height()) / height;
    double sum = 0;
    for (int j = 0; j < source.height(); ++j) {
        const double down = std::min(j + 1.0, (y + 1) * sy) - std::max(double(j), y * sy);
        if (down <= 0) continue;
        for (int i = 0; i < source.width(); ++i) {
            const double across = std::min(i + 1.0, (x + 1) * sx) - std::max(double(i), x * sx);
            if (across > 0) sum += across * down * double(source.pixel(i, j) >> shift & 0xFF);
        }
    }
    return sum / (sx * sy);
}

// A picture whose every pixel differs from its neighbours in all three channels.
Bitmap varied(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y,
                            Pixel((x * 37 + y * 11) % 256) << 16 |
                                Pixel((x * 5 + y * 71) % 256) << 8 | Pixel((x * y * 13 + 7) % 256));
    return bitmap;
}

TEST(ReduceByAreaAverage, GivesTheMeanOfTheAreaEachPixelCovers) {
    const Bitmap source = varied(13, 9);
    const struct {
        int width, height;
    } sizes[] = {{5, 4}, {13, 4}, {6, 9}, {12, 8}, {1, 1}, {2, 7}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const Bitmap reduced = platform::reduceByAreaAverage(source, size.width, size.height);
        ASSERT_EQ(reduced.width(), size.width);
        ASSERT_EQ(reduced.height(), size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                for (int shift : {16, 8, 0})
                    EXPECT_NEAR(reduced.pixel(x, y) >> shift & 0xFF,
                                areaAverage(source, size.width, size.height, x, y, shift), 0.5)
                        << "pixel " << x << ", " << y << " channel " << shift;
    }
}

// The mean in whole numbers, as the reduction defines it: in units of 1 / n of a source pixel,
// source pixel i of s spans i * n .. (i + 1) * n and target pixel t spans t * s .. (t + 1) * s;
// each channel is the sum of the source's levels weighted by the overlaps, over the target's
// area, rounded half up.
Pixel exactMean(const Bitmap& source, int width, int height, int x, int y) {
    const auto overlap = [](std::int64_t i, std::int64_t n, std::int64_t t, std::int64_t s) {
        return std::max<std::int64_t>(0,
                                      std::min((i + 1) * n, (t + 1) * s) - std::max(i * n, t * s));
    };
    const std::int64_t sw = source.width(), sh = source.height();
    std::uint64_t sums[3] = {};
    for (std::int64_t j = y * sh / height; j < sh && j * height < (y + 1) * sh; ++j)
        for (std::int64_t i = x * sw / width; i < sw && i * width < (x + 1) * sw; ++i) {
            const std::uint64_t weight =
                std::uint64_t(overlap(i, width, x, sw) * overlap(j, height, y, sh));
            const Pixel p = source.pixel(int(i), int(j));
            for (int k = 0; k < 3; ++k) sums[k] += weight * (p >> (16 - 8 * k) & 0xFF);
        }
    const std::uint64_t area = std::uint64_t(sw * sh);
    Pixel mean = 0;
    for (const std::uint64_t sum : sums) mean = mean << 8 | Pixel((sum + area / 2) / area);
    return mean;
}

// Every level is the exact mean, rounded half up, for sizes whose weights and areas are large
// and uneven, and for halves that fall exactly on .5.
TEST(ReduceByAreaAverage, EveryLevelIsTheExactMeanRoundedHalfUp) {
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {{13, 9, 5, 4},    {997, 683, 331, 227}, {1000, 700, 999, 1},
                 {640, 480, 7, 5}, {2, 2, 1, 1},         {1536, 1024, 1312, 985}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceWidth) + " x " + std::to_string(c.sourceHeight) +
                     " to " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bitmap source = varied(c.sourceWidth, c.sourceHeight);
        const Bitmap reduced = platform::reduceByAreaAverage(source, c.width, c.height);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const Pixel want = exactMean(source, c.width, c.height, x, y);
                if (reduced.pixel(x, y) != want && wrong++ < 3)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " is " << std::hex
                                  << reduced.pixel(x, y) << ", not " << want;
            }
    }
}

// Dropping pixels would keep only black or only white of a fine checkerboard.
TEST(ReduceByAreaAverage, BlendsWhatItReducesRatherThanDroppingPixels) {
    Bitmap checkerboard(8, 6, 0x000000);
    for (int y = 0; y < 6; ++y)
        for (int x = (y % 2); x < 8; x += 2) checkerboard.setPixel(x, y, platform::kWhite);
    const Bitmap reduced = platform::reduceByAreaAverage(checkerboard, 4, 3);
    for (Pixel p : reduced.pixels()) EXPECT_EQ(p, 0x808080u);  // 127.5 rounds up
    EXPECT_EQ(platform::reduceByAreaAverage(checkerboard, 8, 6), checkerboard);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

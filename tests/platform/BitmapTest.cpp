#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/forms/PlatformError.h"

using platform::Bitmap;
using platform::Pixel;
using platform::Rect;

namespace {

// A bitmap drawn as text, one character a pixel: '.' white, a letter its colour below.
Bitmap picture(const std::vector<std::string>& rows) {
    auto colour = [](char c) -> Pixel {
        switch (c) {
            case 'r':
                return 0xFF0000;
            case 'g':
                return 0x00FF00;
            case 'b':
                return 0x0000FF;
            case 'k':
                return 0x000000;
            default:
                return platform::kWhite;
        }
    };
    Bitmap bitmap(int(rows.front().size()), int(rows.size()));
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) bitmap.setPixel(x, y, colour(rows[y][x]));
    return bitmap;
}

TEST(Bitmap, ReadsOutsideGiveWhiteAndWritesOutsideAreDropped) {
    Bitmap bitmap(2, 2, 0x123456);
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {-100000, 100000}})
        EXPECT_EQ(bitmap.pixel(x, y), platform::kWhite) << x << "," << y;
    bitmap.setPixel(2, 0, 0);
    bitmap.setPixel(-1, 1, 0);
    EXPECT_EQ(bitmap, Bitmap(2, 2, 0x123456));
}

TEST(Bitmap, FillRectClipsToTheBitmap) {
    Bitmap bitmap(4, 3);
    bitmap.fillRect({-2, 1, 2, 10}, 0x000000);
    EXPECT_EQ(bitmap, picture({"....", "kk..", "kk.."}));
}

TEST(Bitmap, CopyRectStretchesByPixelReplication) {
    const Bitmap source = picture({"rg", "bk"});
    Bitmap twice(4, 4);
    twice.copyRect({0, 0, 4, 4}, source, {0, 0, 2, 2});
    EXPECT_EQ(twice, picture({"rrgg", "rrgg", "bbkk", "bbkk"}));

    // Shrinking keeps every other pixel, starting with the first.
    Bitmap half(2, 1);
    half.copyRect({0, 0, 2, 1}, picture({"rgbk"}), {0, 0, 4, 1});
    EXPECT_EQ(half, picture({"rb"}));

    // Three onto two columns: source column i * 3 / 2 -> 0 and 1.
    Bitmap uneven(2, 1);
    uneven.copyRect({0, 0, 2, 1}, picture({"rgb"}), {0, 0, 3, 1});
    EXPECT_EQ(uneven, picture({"rg"}));
}

TEST(Bitmap, CopyRectReadsWhiteOutsideTheSourceAndClipsTheDestination) {
    const Bitmap source = picture({"rg", "bk"});
    Bitmap target(3, 3, 0x000000);
    // The source rectangle hangs one pixel off the left and top of the source; the destination
    // one off the right of the target.
    target.copyRect({1, 0, 4, 3}, source, {-1, -1, 2, 2});
    EXPECT_EQ(target, picture({"k..", "k.r", "k.b"}));
}

TEST(Bitmap, RefusesSizesBeyondTheLimits) {
    EXPECT_NO_THROW(platform::checkBitmapSize(platform::kMaxBitmapSide, 2048));
    EXPECT_THROW(platform::checkBitmapSize(platform::kMaxBitmapSide + 1, 1),
                 platform::PictureTooLarge);
    EXPECT_THROW(platform::checkBitmapSize(8193, 8193), platform::PictureTooLarge);
    EXPECT_THROW(platform::checkBitmapSize(-1, 1), platform::PictureTooLarge);
    EXPECT_THROW(Bitmap(1, platform::kMaxBitmapSide + 1), platform::PictureTooLarge);
}

}  // namespace

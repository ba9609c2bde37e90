#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/PictureFit.h"

namespace {

using platform::Size;

// A 1920 x 1080 screen with a 40-pixel panel leaves 1920 x 1040; the main window's frame takes
// 1 pixel at each side, a 29-pixel title bar and 1 pixel at the bottom, its menu bar 22 pixels.
constexpr Size kFullHd{1920 - 2, 1040 - 29 - 1 - 22};  // 1918 x 988
constexpr Size kSmallScreen{640, 480};
constexpr Size kLaptop{1366 - 2, 768 - 32 - 29 - 1 - 22};  // 1364 x 684

struct FitCase {
    const char* name;
    Size screen;
    Size picture;
    std::optional<Size> reduced;  // nullopt: fits as it is
    int chosenRows = 0;
};

class PictureFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFitTest, FitsOrGivesTheReducedSize) {
    const FitCase& c = GetParam();
    const std::optional<Size> reduced = ReducedPictureSize(c.picture, c.screen, c.chosenRows);
    EXPECT_EQ(PictureFits(c.picture, c.screen), !c.reduced.has_value());
    ASSERT_EQ(reduced.has_value(), c.reduced.has_value());
    if (!reduced) return;
    EXPECT_EQ(reduced->width, c.reduced->width);
    EXPECT_EQ(reduced->height, c.reduced->height);
    EXPECT_TRUE(PictureFits(*reduced, c.screen));
}

// The cutting rule's worked examples fit every screen, even one smaller than themselves.
FitCase workedExample(const char* name, Size screen, Size picture) {
    return {name, screen, picture, std::nullopt};
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PictureFitTest,
    ::testing::Values(
        workedExample("Small640x480", kSmallScreen, {640, 480}),
        workedExample("Small600x540", kSmallScreen, {600, 540}),
        workedExample("Small650x480", kSmallScreen, {650, 480}),
        workedExample("Small640x483", kSmallScreen, {640, 483}),
        workedExample("Small640x484", kSmallScreen, {640, 484}),
        workedExample("Small640x485", kSmallScreen, {640, 485}),
        workedExample("Small640x486", kSmallScreen, {640, 486}),
        workedExample("Small640x487", kSmallScreen, {640, 487}),
        workedExample("Small640x488", kSmallScreen, {640, 488}),
        workedExample("Small640x489", kSmallScreen, {640, 489}),
        workedExample("FullHd640x480", kFullHd, {640, 480}),
        workedExample("FullHd650x480", kFullHd, {650, 480}),
        workedExample("Laptop640x489", kLaptop, {640, 489}),
        workedExample("NoScreenAtAll795x565", Size{0, 0}, {795, 565}),
        // The 50-megapixel photograph: the height leads, 8160 x 988 / 6120 = 1317.3. But 1317 x
        // 988 cut in 3 rows of 329 has a fifth column of one picture pixel; 1312 x 985 is 4 cells
        // of 328 and 8 of 164, as a screen 1036 high takes 1376 x 1033 for 1381 x 1036.
        FitCase{"FullHd8160x6120", kFullHd, {8160, 6120}, Size{1312, 985}},
        FitCase{"FullHd1036High8160x6120", {1918, 1036}, {8160, 6120}, Size{1376, 1033}},
        // 741 x 988 leaves a last column of 81 of 165 at 6 rows, less than half a cell: 747,
        // 0.8 % wider, leaves 87.
        FitCase{"FullHdPortrait6120x8160", kFullHd, {6120, 8160}, Size{747, 988}},
        FitCase{"Laptop8160x6120", kLaptop, {8160, 6120}, Size{912, 684}},
        // A panorama: the width leads, 3092 x 1918 / 8752 = 677.6; but 1918 x 678 needs 17
        // columns of 113 at 6 rows, which cannot be cut. 1904, a multiple of 16 columns, can.
        FitCase{"FullHdPanorama", kFullHd, {8752, 3092}, Size{1904, 679}},
        FitCase{"FullHdExactly", kFullHd, {1918, 988}, std::nullopt},
        // No size near it suits the columns better: the largest.
        FitCase{"FullHdOnePixelTooHigh", kFullHd, {1918, 989}, Size{1916, 988}},
        // A screen smaller than the main window: the reduction stops at the window's area.
        FitCase{"Small800x600", kSmallScreen, {800, 600}, Size{752, 565}},
        FitCase{"Small796x565", kSmallScreen, {796, 565}, Size{795, 560}},
        // Tall and narrow: the picture fits but a medium piece (H 450) is wider than the area.
        // H <= 400 needs a cell of at most 296, a height of at most 1779 (296.5 goes to 296).
        FitCase{"PieceWiderThanTheArea", Size{400, 2100}, {300, 2000}, Size{267, 1779}},
        // The size chosen counts too: 12 rows of 82 make 1312 16 cells. 16 : 9 at 9 rows: the
        // largest, 1756 x 988, has 15 columns of 110 and a last of 106; 1744 x 985 is 16 of 109.
        FitCase{"FullHd8160x6120TwelveRows", kFullHd, {8160, 6120}, Size{1312, 985}, 12},
        FitCase{"FullHd3840x2160", kFullHd, {3840, 2160}, Size{1756, 988}},
        FitCase{"FullHd3840x2160NineRows", kFullHd, {3840, 2160}, Size{1744, 985}, 9}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace

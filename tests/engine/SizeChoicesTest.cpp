#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/SizeChoices.h"

namespace {

struct ChoicesCase {
    const char* name;
    int width, height;
    // The pieces of 8, 9, .. 16 rows; 0 where the size is not offered.
    std::vector<int> pieces;
};

void PrintTo(const ChoicesCase& c, std::ostream* out) {
    *out << c.name;
}

class SizeChoicesTest : public ::testing::TestWithParam<ChoicesCase> {};

TEST_P(SizeChoicesTest, EveryRowCountFromEightIsListedAndThoseThePictureCannotGiveAreNot) {
    const ChoicesCase& c = GetParam();
    const std::vector<SizeChoice> choices = SizeChoices(c.width, c.height);
    ASSERT_EQ(choices.size(), 9u);
    for (std::size_t k = 0; k < choices.size(); ++k) {
        SCOPED_TRACE(k + 8);
        EXPECT_EQ(choices[k].Rows, int(k) + 8);
        EXPECT_EQ(choices[k].Pieces, c.pieces[k]);
        EXPECT_EQ(choices[k].Offered, c.pieces[k] > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SizeChoicesTest,
    ::testing::Values(
        // 4 : 3 as reduced for a 1920 x 1080 screen: 13 rows of 76 would need 17 columns.
        ChoicesCase{"FourByThree1312x985", 1312, 985, {88, 108, 130, 165, 192, 0, 0, 0, 0}},
        // 16 : 9: 8 rows of 135 leave a last column of 30 out; 9 rows of 120 give 16 columns,
        // 10 rows of 108 would need 18.
        ChoicesCase{"SixteenByNine1920x1080", 1920, 1080, {112, 144, 0, 0, 0, 0, 0, 0, 0}},
        // Square: every size, 16 rows of 64 the whole grid. At 9 rows of 114, 1024 is a multiple
        // of its 8 columns, so the rules add no ninth.
        ChoicesCase{"Square1024", 1024, 1024, {64, 72, 100, 121, 144, 169, 196, 225, 256}},
        // Cells below 40 pixels from 13 rows on.
        ChoicesCase{"Square500", 500, 500, {64, 81, 100, 121, 144, 0, 0, 0, 0}},
        // Too low for cells of 40 at 8 rows: nothing is offered.
        ChoicesCase{"Small300x200", 300, 200, {0, 0, 0, 0, 0, 0, 0, 0, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SizeChoicesWithoutAPicture, OfferEverySizeWithoutCounts) {
    for (const SizeChoice& choice : SizeChoices(0, 0)) {
        EXPECT_TRUE(choice.Offered) << choice.Rows;
        EXPECT_EQ(choice.Pieces, 0) << choice.Rows;
    }
}

}  // namespace

/*
 * Tests the conversion between Windows-1251 bytes and UTF-8. Every byte must survive toUtf8
 * followed by fromUtf8, and the known letters must convert both ways. Text that fromUtf8 cannot
 * map comes out as "?": one per character with no single-byte form, and one per byte of ill-formed
 * UTF-8.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "storage/Cp1251.h"

namespace {

TEST(Cp1251, EveryByteComesBackUnchanged) {
    std::string all;
    // The loop covers all 256 values, NUL and unassigned bytes included, since std::string holds
    // embedded zeros.
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    EXPECT_EQ(cp1251::fromUtf8(cp1251::toUtf8(all)), all);
}

struct KnownLetter {
    std::string bytes;
    std::string utf8;
};

void PrintTo(const KnownLetter& c, std::ostream* os) {
    *os << c.utf8;
}

class Cp1251Letters : public ::testing::TestWithParam<KnownLetter> {};

TEST_P(Cp1251Letters, ConvertBothWays) {
    EXPECT_EQ(cp1251::toUtf8(GetParam().bytes), GetParam().utf8);
    EXPECT_EQ(cp1251::fromUtf8(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Cp1251Letters,
    ::testing::Values(KnownLetter{"A z~", "A z~"}, KnownLetter{"\xC0", "А"},
                      KnownLetter{"\xFF", "я"}, KnownLetter{"\xA8", "Ё"}, KnownLetter{"\xB8", "ё"},
                      KnownLetter{"\xB9", "№"}, KnownLetter{"\x88", "€"}, KnownLetter{"\x96", "–"},
                      KnownLetter{"\xC8\xE3\xF0\xEE\xEA", "Игрок"},
                      // Unassigned in the code page: kept as the C1 control U+0098.
                      KnownLetter{"\x98", "\xC2\x98"}));

TEST(Cp1251, TextWithoutASingleByteFormBecomesQuestionMarks) {
    EXPECT_EQ(cp1251::fromUtf8("Игрок 😀"), "\xC8\xE3\xF0\xEE\xEA ?");
    // Three characters give three marks, whatever their UTF-8 lengths.
    EXPECT_EQ(cp1251::fromUtf8("中文é"), "???");
    EXPECT_EQ(cp1251::fromUtf8("\xC2\x80"), "?");  // a C1 control other than U+0098
}

TEST(Cp1251, IllFormedUtf8BecomesOneQuestionMarkPerByte) {
    EXPECT_EQ(cp1251::fromUtf8("a\xFF"
                               "b"),
              "a?b");
    EXPECT_EQ(cp1251::fromUtf8("a\xD0"), "a?");          // cut short
    EXPECT_EQ(cp1251::fromUtf8("\xC0\x80"), "??");       // overlong NUL
    EXPECT_EQ(cp1251::fromUtf8("\xED\xA0\x80"), "???");  // a surrogate
    // A stray continuation byte becomes "?", and the valid two-byte sequence after it is still
    // converted, so one bad byte does not swallow its neighbour.
    EXPECT_EQ(cp1251::fromUtf8("\x80"
                               "\xD0\x98"),
              "?\xC8");
}

}  // namespace

/*
 * Checks the BMP reader and writers against byte-exact files assembled with testkit::BmpFile.
 * Parameterised cases decode every supported depth, header size, row order and run-length scheme
 * to known pixels. Alpha is composed over white only when OverWhite is passed. Each damaged
 * variant of one valid file must fail with exactly kBitmapNotValid, while bad run-length codes,
 * gapped masks and oversized pictures are refused by their own checks. The two writers are pinned
 * byte for byte and must round-trip through the reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/BmpCodec.h"
#include "testkit/BmpFile.h"

using platform::Bitmap;
using platform::Pixel;
using testkit::BmpFile;
using testkit::Bytes;
using testkit::put16;
using testkit::put32;

namespace {

// Reads a little-endian 32-bit field. The fourth byte is widened to 32 unsigned bits before its
// shift, so a byte of 0x80 or more cannot land in the sign bit of int.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

// Copies the pixels into a vector so EXPECT_EQ can compare them with an expected list and print
// both on failure.
std::vector<Pixel> pixelsOf(const Bitmap& bitmap) {
    return {bitmap.pixels().begin(), bitmap.pixels().end()};
}

// Red comes from x * 40 mod 256, green from y * 70 mod 256 and blue is x + y. For example (1, 2)
// gives 0x288C03. The round trip only uses widths up to 7 and height 3, so blue stays below 256
// and never carries into green.
Bitmap pattern(int width, int height) {
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.setPixel(x, y, Pixel(0x10000 * (x * 40 % 256) + 0x100 * (y * 70 % 256) + x + y));
    return bitmap;
}

constexpr Pixel R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

// The name becomes the test's suffix. The height is not stored but derived as the expected count
// divided by width.
struct DecodeCase {
    std::string name;
    BmpFile file;
    int width;
    std::vector<Pixel> expected;  // top row first
};

// Rows are listed top row first whatever the sign of height: the bottom-up and top-down variants
// share one expectation. Multi-byte pixels are little-endian, so the 5-6-5 value 0x8410 holds
// fields 16, 32 and 16, which give 132, 130 and 132.
std::vector<DecodeCase> decodeCases() {
    const BmpFile bits8{.width = 3,
                        .height = 2,
                        .bits = 8,
                        .palette = {R, G, B, W},
                        .colorsUsed = 4,
                        .rows = {{3, 0, 1}, {2, 2, 3}}};
    const std::vector<Pixel> bits8Expected = {W, R, G, B, B, W};
    BmpFile bits8TopDown = bits8;
    bits8TopDown.height = -2;
    BmpFile bits8Core = bits8;
    // A 12-byte core header has no colour count, so the decoder must take a table of 256 entries.
    // The entries after the fourth are padded with black to fill it.
    bits8Core.headerSize = 12;
    bits8Core.palette.resize(256, K);  // a core header has no count: the table is full

    // Each 24-bit pixel is stored blue, green, red. So 00 00 FF is red, and 00 FF FF is 0xFFFF00.
    const BmpFile bits24{.width = 3,
                         .height = 2,
                         .bits = 24,
                         .rows = {{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00},
                                  {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF}}};
    const std::vector<Pixel> bits24Expected = {R, G, B, W, K, 0xFFFF00};
    BmpFile bits24TopDown = bits24;
    bits24TopDown.height = -2;
    BmpFile bits24V5 = bits24;
    bits24V5.headerSize = 124;

    // Run-length codes, bottom row first. Pixels no code reaches keep colour 0 of the table.
    const BmpFile rle8{.width = 5,
                       .height = 4,
                       .bits = 8,
                       .compression = 1,
                       .palette = {K, R, G, B},
                       .colorsUsed = 4,
                       .codes = {
                           2, 1,              // R R
                           0, 3, 2, 3, 2, 0,  // G B G as they are, padded to 4 bytes
                           0, 0,              // end of line (the row was full)
                           1, 3, 0, 0,        // B, end of line
                           1, 2,              // G
                           0, 2, 3, 1,        // 3 right and 1 up
                           1, 1,              // R
                           0, 1,              // end of bitmap
                       }};
    // Bottom row: a run of 5 alternating nibbles 1 and 2 gives R G R G R. Middle row: the absolute
    // nibbles 3, 1 and 2 give B R G; their two bytes are already even, so there is no pad. The
    // end-of-bitmap code leaves the rest, including the whole top row, at entry 0, which is white.
    const BmpFile rle4{.width = 5,
                       .height = 3,
                       .bits = 4,
                       .compression = 2,
                       .palette = {W, R, G, B},
                       .colorsUsed = 4,
                       .codes = {
                           5, 0x12,           // R G R G R: the two nibbles in turn
                           0, 0,              // end of line
                           0, 3, 0x31, 0x20,  // B R G as they are, 2 bytes, no padding
                           0, 1,              // end of bitmap: the top row untouched
                       }};

    // Trace of rle8, bottom row first. Row 0 is R R G B G. Row 1 is B and then black. Row 2 gets G
    // at x 0, and the delta moves x from 1 to 4 and up to row 3, where R lands. Listed top first
    // this gives K K K K R, G K K K K, B K K K K, R R G B G.
    return {
        {"rle8", rle8, 5, {K, K, K, K, R, G, K, K, K, K, B, K, K, K, K, R, R, G, B, G}},
        {"rle4", rle4, 5, {W, W, W, W, W, B, R, G, W, W, R, G, R, G, R}},
        {"bits1",
         {.width = 10,
          .height = 2,
          .bits = 1,
          .palette = {0x112233, 0xA0B0C0},
          .rows = {{0b10110011, 0b10000000}, {0b01001100, 0b01000000}}},
         10,
         {0xA0B0C0, 0x112233, 0xA0B0C0, 0xA0B0C0, 0x112233,
          0x112233, 0xA0B0C0, 0xA0B0C0, 0xA0B0C0, 0x112233,  // top row
          0x112233, 0xA0B0C0, 0x112233, 0x112233, 0xA0B0C0,
          0xA0B0C0, 0x112233, 0x112233, 0x112233, 0xA0B0C0}},
        {"bits4",
         {.width = 3,
          .height = 2,
          .bits = 4,
          .palette = {R, G, B},
          .colorsUsed = 3,
          .rows = {{0x01, 0x20}, {0x21, 0x00}}},
         3,
         {R, G, B, B, G, R}},
        {"bits8", bits8, 3, bits8Expected},
        {"bits8TopDown", bits8TopDown, 3, bits8Expected},
        {"bits8CoreHeader", bits8Core, 3, bits8Expected},
        // 5-5-5: a full field is 255, half of 31 rounds to 132.
        {"bits16Rgb555",
         {.width = 2,
          .height = 2,
          .bits = 16,
          .rows = {{0x00, 0x7C, 0xE0, 0x03}, {0x1F, 0x00, 0x10, 0x42}}},
         2,
         {R, G, B, 0x848484}},
        {"bits16Bitfields565",
         {.width = 2,
          .height = -2,
          .bits = 16,
          .compression = 3,
          .masks = {0xF800, 0x07E0, 0x001F},
          .rows = {{0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0x10, 0x84}}},
         2,
         {R, G, B, 0x848284}},
        {"bits24", bits24, 3, bits24Expected},
        {"bits24TopDown", bits24TopDown, 3, bits24Expected},
        {"bits24V5Header", bits24V5, 3, bits24Expected},
        // The fourth byte of a BI_RGB pixel means nothing.
        {"bits32Rgb",
         {.width = 2,
          .height = 1,
          .bits = 32,
          .rows = {{0x56, 0x34, 0x12, 0xAB, 0xFF, 0xFF, 0xFF, 0x00}}},
         2,
         {0x123456, W}},
        {"bits32BitfieldsV4Header",
         {.headerSize = 108,
          .width = 2,
          .height = -1,
          .bits = 32,
          .compression = 3,
          .masks = {0xFF000000, 0x00FF0000, 0x0000FF00},
          .rows = {{0x77, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0xFF}}},
         2,
         {0x123456, R}},
        {"bits32BitfieldsAfterHeader",
         {.width = 1,
          .height = 1,
          .bits = 32,
          .compression = 3,
          .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
          .rows = {{0x12, 0x34, 0x56, 0x00}}},
         1,
         {0x123456}},
    };
}

class BmpDecode : public testing::TestWithParam<DecodeCase> {};

// The height check divides the expected pixel count by the width, which catches a decoder that
// reads the wrong number of rows.
TEST_P(BmpDecode, GivesThePixelsOfTheFile) {
    const DecodeCase& c = GetParam();
    const Bitmap bitmap = platform::decodeBmp(c.file.build());
    EXPECT_EQ(bitmap.width(), c.width);
    EXPECT_EQ(bitmap.height(), int(c.expected.size()) / c.width);
    EXPECT_EQ(pixelsOf(bitmap), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Variants, BmpDecode, testing::ValuesIn(decodeCases()),
                         [](const auto& test) { return test.param.name; });

// A picture file's alpha: composed over white when asked for (a picture the player opens), its
// stored colours otherwise (a picture record of a saved game), and ignored wherever no alpha
// mask is named or every pixel's alpha is 0. Pixels: (200, 40, 0) at alpha 255 and 128.
struct AlphaCase {
    // The second pixel of each row has alpha 128. Composed over white it is 200 * 128 / 255 + 255
    // * 127 / 255, which is about 227.4 and gives 0xE3 for red; green works out to 0x93 and blue
    // to 0x7F.
    std::string name;
    BmpFile file;
    std::vector<Pixel> overWhite;  // what a picture file opened shows
};

std::vector<AlphaCase> alphaCases() {
    const Bytes row = {0, 40, 200, 255, 0, 40, 200, 128};
    const Bytes clear = {0, 40, 200, 0, 0, 40, 200, 0};
    const std::vector<Pixel> stored = {0xC82800, 0xC82800};
    const std::vector<Pixel> composed = {0xC82800, 0xE3937F};
    const std::vector<std::uint32_t> rgba = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const std::vector<std::uint32_t> rgb = {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Builds a 2 x 1 file of 32 bits with the given header size, compression, masks and single
    // row. Compression 6 with a 40-byte header places the masks, alpha included, after the header.
    const auto file = [](std::uint32_t header, std::uint32_t compression,
                         std::vector<std::uint32_t> masks, Bytes pixels) {
        return BmpFile{.headerSize = header,
                       .width = 2,
                       .height = 1,
                       .bits = 32,
                       .compression = compression,
                       .masks = std::move(masks),
                       .rows = {std::move(pixels)}};
    };
    // The alpha mask 0x81000000 is not one run of bits. The decoder must then ignore alpha and
    // keep the stored colours.
    std::vector<std::uint32_t> scattered = rgba;
    scattered[3] = 0x81000000;  // bits that are no channel
    return {
        {"v5Header", file(124, 3, rgba, row), composed},
        {"v4Header", file(108, 3, rgba, row), composed},
        {"v3Header", file(56, 3, rgba, row), composed},
        {"alphaBitfieldsAfterHeader", file(40, 6, rgba, row), composed},
        {"alphaZeroEverywhere", file(124, 3, rgba, clear), stored},
        {"noAlphaMask", file(40, 3, rgb, row), stored},
        {"v2HeaderHasNoAlphaMask", file(52, 3, rgb, row), stored},
        {"alphaMaskNotContiguous", file(124, 3, scattered, row), stored},
    };
}

class BmpAlpha : public testing::TestWithParam<AlphaCase> {};

// Without OverWhite every case, whatever its header or mask, must give the stored colours 0xC82800
// twice.
TEST_P(BmpAlpha, IsComposedOverWhiteOnlyForAPictureFile) {
    const Bytes bytes = GetParam().file.build();
    EXPECT_EQ(pixelsOf(platform::decodeBmp(bytes, platform::BmpAlpha::OverWhite)),
              GetParam().overWhite);
    EXPECT_EQ(pixelsOf(platform::decodeBmp(bytes)), std::vector<Pixel>({0xC82800, 0xC82800}));
}

INSTANTIATE_TEST_SUITE_P(Headers, BmpAlpha, testing::ValuesIn(alphaCases()),
                         [](const auto& test) { return test.param.name; });

struct DamageCase {
    std::string name;
    std::function<void(Bytes&)> damage;
};

// A valid 3 x 2 file of 8 bits with a colour table of 4 entries, to be damaged.
Bytes validBits8() {
    // Offsets the damage cases write to are the standard header fields: 10 is the pixel offset, 14
    // the info header size, 18 the width, 22 the height, 26 the planes, 28 the bit count, 30 the
    // compression and 46 the colour count.
    return BmpFile{.width = 3,
                   .height = 2,
                   .bits = 8,
                   .palette = {R, G, B, W},
                   .colorsUsed = 4,
                   .rows = {{3, 0, 1}, {2, 2, 3}}}
        .build();
}

// The paletteIndexOutOfRange case writes size - 2 because the top row is stored last as 3 index
// bytes plus one pad byte. That position is its last pixel, and index 4 falls past the table of 4
// entries.
std::vector<DamageCase> damageCases() {
    return {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"shortFileHeader", [](Bytes& b) { b.resize(10); }},
        {"shortInfoHeader", [](Bytes& b) { b.resize(40); }},
        {"badSignature", [](Bytes& b) { b[1] = 'A'; }},
        {"offsetPastEnd", [](Bytes& b) { put32(b, 10, std::uint32_t(b.size() + 1)); }},
        {"offsetInsideHeader", [](Bytes& b) { put32(b, 10, 20); }},
        {"headerSizeUnknown", [](Bytes& b) { put32(b, 14, 20); }},
        {"headerSizePastEnd", [](Bytes& b) { put32(b, 14, 1000); }},
        {"widthZero", [](Bytes& b) { put32(b, 18, 0); }},
        {"widthNegative", [](Bytes& b) { put32(b, 18, std::uint32_t(-3)); }},
        {"heightZero", [](Bytes& b) { put32(b, 22, 0); }},
        {"hugeWidth", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }},
        {"hugeHeight", [](Bytes& b) { put32(b, 22, 0x7FFFFFFF); }},
        {"mostNegativeHeight", [](Bytes& b) { put32(b, 22, 0x80000000); }},
        {"twoPlanes", [](Bytes& b) { put16(b, 26, 2); }},
        {"bitCount2", [](Bytes& b) { put16(b, 28, 2); }},
        {"bitCount0", [](Bytes& b) { put16(b, 28, 0); }},
        {"rle8", [](Bytes& b) { put32(b, 30, 1); }},
        {"bitfieldsWith8Bits", [](Bytes& b) { put32(b, 30, 3); }},
        {"colourCountAbove256", [](Bytes& b) { put32(b, 46, 257); }},
        {"colourCountHuge", [](Bytes& b) { put32(b, 46, 0xFFFFFFFF); }},
        {"paletteIndexOutOfRange", [](Bytes& b) { b[b.size() - 2] = 4; }},  // top row, last pixel
        {"truncatedRows", [](Bytes& b) { b.resize(b.size() - 2); }},
    };
}

class BmpDamaged : public testing::TestWithParam<DamageCase> {};

// The undamaged file is decoded first, so a failure can only come from the damage. The message
// must be kBitmapNotValid exactly, not merely any PlatformError.
TEST_P(BmpDamaged, IsRefusedAsNotValid) {
    Bytes bytes = validBits8();
    ASSERT_NO_THROW(platform::decodeBmp(bytes));
    GetParam().damage(bytes);
    try {
        platform::decodeBmp(bytes);
        FAIL() << "decoded a damaged file";
    } catch (const platform::PlatformError& e) {
        EXPECT_STREQ(e.what(), platform::kBitmapNotValid);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpDamaged, testing::ValuesIn(damageCases()),
                         [](const auto& test) { return test.param.name; });

// Run-length codes that would write outside the picture or read past the file.
TEST(BmpDecode, RefusesRunLengthCodesThatLeaveThePicture) {
    // Builds a 3-wide file with a table of black and red. Eight bits use compression 1 and four
    // bits use compression 2. The default height 2 makes every code sequence fill at most two
    // rows.
    const auto file = [](int bits, const Bytes& codes, int height = 2) {
        return BmpFile{.width = 3,
                       .height = height,
                       .bits = bits,
                       .compression = bits == 8 ? 1u : 2u,
                       .palette = {K, R},
                       .colorsUsed = 2,
                       .codes = codes}
            .build();
    };
    // The control case is a run of 3 reds for the bottom row, end of line, then an absolute run of
    // R K R padded to 4 bytes, then end of bitmap. It proves the lambda's files decode when the
    // codes stay inside.
    ASSERT_EQ(pixelsOf(platform::decodeBmp(file(8, {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1}))),
              (std::vector<Pixel>{R, K, R, R, R, R}));
    // Each sequence breaks one bound. For example, past the top row uses two end-of-line codes on
    // a 2-row picture before writing, index past the table uses index 2 with a 2-entry table, and
    // stops before the end never sends the end-of-bitmap code.
    const struct {
        const char* name;
        int bits;
        Bytes codes;
    } cases[] = {
        {"run past the row's end", 8, {2, 1, 2, 1, 0, 1}},
        {"rle4 run past the row's end", 4, {4, 0x11, 0, 1}},
        {"absolute past the row's end", 8, {1, 1, 0, 3, 1, 1, 1, 0, 0, 1}},
        {"delta past the row's end", 8, {0, 2, 4, 0, 0, 1}},
        {"delta past the top row", 8, {0, 2, 0, 3, 0, 1}},
        {"past the top row", 8, {0, 0, 0, 0, 1, 1, 0, 1}},
        {"index past the table", 8, {1, 2, 0, 1}},
        {"stops before the end", 8, {3, 1}},
        {"absolute cut short", 8, {0, 3, 1}},
    };
    // A negative height is refused for run-length files even though its codes would fit.
    for (const auto& c : cases)
        EXPECT_THROW(platform::decodeBmp(file(c.bits, c.codes)), platform::PlatformError) << c.name;
    // Written top-down, which the format does not allow.
    EXPECT_THROW(platform::decodeBmp(file(8, {3, 1, 3, 1, 0, 1}, -2)), platform::PlatformError);
}

// The red mask 0xF00F has a gap between its two nibbles of bits. Such a mask must be refused
// rather than read as one channel.
TEST(BmpDecode, RefusesAMaskWithGapsInIt) {
    const Bytes bytes = BmpFile{
        .width = 1,
        .height = 1,
        .bits = 16,
        .compression = 3,
        .masks = {0xF00F, 0x07E0, 0x0010},
        .rows = {{0, 0}}}.build();
    EXPECT_THROW(platform::decodeBmp(bytes), platform::PlatformError);
}

// A complete file whose picture is wider than the program holds gets the size error, not the
// damaged-file one.
TEST(BmpDecode, RefusesAPictureTooLargeToHold) {
    // Each 1-bit row takes (width + 7) / 8 bytes, rounded up, so the file is complete. The error
    // must therefore be PictureTooLarge, which comes from the size check rather than from damage.
    BmpFile wide{.width = platform::kMaxBitmapSide + 1, .height = 1, .bits = 1, .palette = {K, W}};
    wide.rows = {Bytes((wide.width + 7) / 8, 0)};
    EXPECT_THROW(platform::decodeBmp(wide.build()), platform::PictureTooLarge);
}

TEST(BmpEncode32, WritesThe54ByteHeaderAndBottomRowFirst) {
    Bitmap bitmap(2, 2);
    bitmap.setPixel(0, 0, 0x123456);
    bitmap.setPixel(1, 0, 0xFF0000);
    bitmap.setPixel(0, 1, 0x000000);
    bitmap.setPixel(1, 1, 0x0000FF);
    // The file size 70 is the 54 header bytes plus 4 bytes for each of the 4 pixels. The image
    // size field holds 16.
    const Bytes expected = {
        'B',  'M',  70,   0, 0,    0,              // bfType, bfSize = 54 + 4 * 2 * 2
        0,    0,    0,    0,                       // reserved
        54,   0,    0,    0,                       // bfOffBits
        40,   0,    0,    0,                       // biSize
        2,    0,    0,    0,                       // biWidth
        2,    0,    0,    0,                       // biHeight, positive: bottom row first
        1,    0,    32,   0,                       // biPlanes, biBitCount
        0,    0,    0,    0,                       // biCompression = BI_RGB
        16,   0,    0,    0,                       // biSizeImage
        0,    0,    0,    0, 0,    0,    0,    0,  // resolution
        0,    0,    0,    0, 0,    0,    0,    0,  // colours used and important
        0x00, 0x00, 0x00, 0, 0xFF, 0x00, 0x00, 0,  // bottom row
        0x56, 0x34, 0x12, 0, 0x00, 0x00, 0xFF, 0,  // top row
    };
    EXPECT_EQ(platform::encodeBmp32(bitmap), expected);
}

// The top byte 0xAB must not reach the file: the fourth byte of the written pixel is 0.
TEST(BmpEncode32, ClearsTheFourthByte) {
    Bitmap bitmap(1, 1);
    bitmap.setPixel(0, 0, 0xAB123456);
    const Bytes bytes = platform::encodeBmp32(bitmap);
    EXPECT_EQ(Bytes(bytes.begin() + 54, bytes.end()), (Bytes{0x56, 0x34, 0x12, 0}));
}

// Widths 1 to 7 give 3 * width every remainder modulo 4, so each amount of 24-bit row padding is
// tried. For example width 5 gives 15 bytes, padded to 16. Thirty-two-bit rows need no padding.
TEST(BmpEncode, RoundTripsThroughTheDecoder) {
    for (int width : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(width);
        const Bitmap bitmap = pattern(width, 3);
        const Bytes bytes32 = platform::encodeBmp32(bitmap);
        EXPECT_EQ(bytes32.size(), 54u + 4 * width * 3);
        EXPECT_EQ(platform::decodeBmp(bytes32), bitmap);

        // 24 bits: each row padded to a multiple of 4 bytes, and the sizes say so.
        const std::uint32_t stride = (3 * width + 3) / 4 * 4;
        const Bytes bytes24 = platform::encodeBmp24(bitmap);
        EXPECT_EQ(bytes24.size(), 54u + stride * 3);
        // Offset 2 is the file size and offset 34 the image size. Both must count the padded rows.
        // Offset 28 is the low byte of the bit count.
        EXPECT_EQ(get32(bytes24, 2), bytes24.size());
        EXPECT_EQ(get32(bytes24, 34), stride * 3);
        EXPECT_EQ(bytes24[28], 24);
        EXPECT_EQ(platform::decodeBmp(bytes24), bitmap);
    }
}

}  // namespace

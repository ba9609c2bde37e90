/*
 * Checks the platform JPEG decoder against files built by the testkit's compressor. Colour, grey
 * and CMYK pictures made of flat 8 x 8 blocks must decode close to their colours, while cut,
 * garbage, oversized and empty files must fail with a PlatformError. The size tests find the
 * baseline frame header with baselineFrameAt and rewrite its size bytes in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/JpegCodec.h"
#include "testkit/JpegFile.h"

using platform::Bitmap;
using platform::Pixel;
using Bytes = std::vector<std::uint8_t>;

namespace {

using testkit::baselineFrameAt;
using testkit::compressJpeg;

// A picture of flat 8 x 8 blocks, one colour per block, left to right.
Bytes blocks(const std::vector<std::vector<std::uint8_t>>& colours) {
    // Every row repeats the same blocks, so two RGB colours give a 16 x 8 picture of 8 * 16 * 3
    // bytes.
    const int width = 8 * int(colours.size());
    Bytes samples;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < width; ++x)
            samples.insert(samples.end(), colours[x / 8].begin(), colours[x / 8].end());
    return samples;
}

// The fixed seed gives the same bytes on every run, so the file, and the points the truncation
// test cuts it at, stay the same.
Bytes noisyColourJpeg() {
    const int width = 64, height = 48;
    Bytes samples(std::size_t(width) * height * 3);
    std::uint32_t state = 12345;
    for (auto& s : samples) {
        state = state * 1103515245 + 12345;
        s = std::uint8_t(state >> 16);
    }
    return compressJpeg(width, height, JCS_RGB, 3, samples);
}

// Each pixel of the bitmap's block b is within `tolerance` of `expected[b]` in every channel,
// and the top byte is 0.
void expectBlocks(const Bitmap& bitmap, const std::vector<Pixel>& expected, int tolerance) {
    ASSERT_EQ(bitmap.width(), 8 * int(expected.size()));
    ASSERT_EQ(bitmap.height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const Pixel got = bitmap.pixel(x, y), want = expected[x / 8];
            ASSERT_EQ(got >> 24, 0u) << x << "," << y;
            // Channels are read by shifting: for 0x336699 the shifts 16, 8 and 0 give 0x33, 0x66
            // and 0x99.
            for (int shift : {0, 8, 16}) {
                const int a = int(got >> shift & 0xFF), b = int(want >> shift & 0xFF);
                ASSERT_NEAR(a, b, tolerance)
                    << "pixel " << x << "," << y << " got " << std::hex << got << " want " << want;
            }
        }
}

// Returns "no error" when decoding succeeds, so a bad file that decodes fails the caller's message
// check; other exceptions escape and fail the test.
std::string errorOf(const Bytes& bytes) {
    try {
        platform::decodeJpeg(bytes);
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

TEST(JpegDecode, ColourPictureComesBackCloseToTheOriginal) {
    const Bytes jpeg = compressJpeg(48, 8, JCS_RGB, 3,
                                    blocks({{255, 0, 0},
                                            {0, 255, 0},
                                            {0, 0, 255},
                                            {255, 255, 255},
                                            {0, 0, 0},
                                            {0x33, 0x66, 0x99}}));
    // JPEG is lossy, so each channel may be up to 6 away from the colour given.
    expectBlocks(platform::decodeJpeg(jpeg), {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0, 0x336699},
                 6);
}

TEST(JpegDecode, GreyscalePictureGivesGreyPixels) {
    const Bytes jpeg = compressJpeg(24, 8, JCS_GRAYSCALE, 1, blocks({{0x20}, {0x80}, {0xF0}}));
    expectBlocks(platform::decodeJpeg(jpeg), {0x202020, 0x808080, 0xF0F0F0}, 3);
}

// Adobe writes CMYK inverted (255 means no ink); a file without its marker holds plain inks.
TEST(JpegDecode, CmykPictureIsConvertedWithOrWithoutTheAdobeMarker) {
    // Both files hold white, cyan and black with the inks written opposite ways: inverted {0, 255,
    // 255, 255} and plain {255, 0, 0, 0} are each full cyan, so both decode the same.
    const Bytes adobe =
        compressJpeg(24, 8, JCS_CMYK, 4,
                     blocks({{255, 255, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 0}}), true);
    expectBlocks(platform::decodeJpeg(adobe), {0xFFFFFF, 0x00FFFF, 0x000000}, 6);

    const Bytes plain = compressJpeg(24, 8, JCS_CMYK, 4,
                                     blocks({{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 255}}), false);
    expectBlocks(platform::decodeJpeg(plain), {0xFFFFFF, 0x00FFFF, 0x000000}, 6);
}

TEST(JpegDecode, TruncatedFileIsRefusedNotHalfDrawn) {
    const Bytes whole = noisyColourJpeg();
    ASSERT_NO_THROW(platform::decodeJpeg(whole));
    // Cuts run from the bare start-of-image marker to a file missing only its last 40 bytes. rfind
    // from position 0 matches only at the start, so this checks the prefix.
    for (std::size_t keep :
         {std::size_t(2), std::size_t(100), whole.size() / 2, whole.size() - 40}) {
        SCOPED_TRACE(keep);
        const std::string message = errorOf(Bytes(whole.begin(), whole.begin() + keep));
        EXPECT_EQ(message.rfind("JPEG error: ", 0), 0u) << message;
    }
    EXPECT_EQ(errorOf(Bytes(whole.begin(), whole.begin() + whole.size() / 2)),
              "JPEG error: Premature end of JPEG file");
}

TEST(JpegDecode, GarbageIsRefused) {
    // The start-of-image and APP0 markers at the front get the garbage past the first check.
    Bytes garbage = {0xFF, 0xD8, 0xFF, 0xE0};
    for (int i = 0; i < 200; ++i) garbage.push_back(std::uint8_t(i * 37 + 11));
    for (const Bytes& bytes : {garbage, Bytes{}, Bytes{'B', 'M', 0, 0}}) {
        EXPECT_EQ(errorOf(bytes).rfind("JPEG error: ", 0), 0u) << errorOf(bytes);
    }
}

// The size in the frame header is checked before the pixels are allocated.
TEST(JpegDecode, HeaderClaimingAHugeSizeIsRefused) {
    const Bytes small = compressJpeg(8, 8, JCS_RGB, 3, blocks({{1, 2, 3}}));
    const std::size_t frame = baselineFrameAt(small);
    ASSERT_LT(frame, small.size()) << "no baseline frame header";
    // Height goes big-endian into frame + 5 and frame + 6, width into frame + 7 and frame + 8. The
    // second case is narrower but claims 81 million pixels.
    for (auto [width, height] : {std::pair{40000, 8}, std::pair{9000, 9000}}) {
        Bytes huge = small;
        huge[frame + 5] = std::uint8_t(height >> 8);
        huge[frame + 6] = std::uint8_t(height);
        huge[frame + 7] = std::uint8_t(width >> 8);
        huge[frame + 8] = std::uint8_t(width);
        EXPECT_THROW(platform::decodeJpeg(huge), platform::PictureTooLarge) << width;
    }
}

// A frame header that claims no pixels at all, in either direction, is refused with libjpeg's
// message.
TEST(JpegDecode, FrameOfNoWidthOrNoHeightIsRefused) {
    const Bytes jpeg = compressJpeg(8, 8, JCS_GRAYSCALE, 1, blocks({{0x80}}));
    ASSERT_NO_THROW(platform::decodeJpeg(jpeg));
    const std::size_t frame = baselineFrameAt(jpeg);
    ASSERT_LT(frame, jpeg.size());
    // Zeroes the height, then the width, one at a time.
    for (const std::size_t field : {frame + 5, frame + 7}) {
        Bytes empty = jpeg;
        empty[field] = empty[field + 1] = 0;
        EXPECT_EQ(errorOf(empty), "JPEG error: Empty JPEG image (DNL not supported)") << field;
    }
}

}  // namespace

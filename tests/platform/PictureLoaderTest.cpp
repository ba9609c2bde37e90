/*
 * Checks the picture loader through files in a temporary directory. It covers format detection
 * from leading bytes, loading a BMP whatever the file is called, and the messages for unreadable,
 * damaged and missing files. It also covers reduced loading of a JPEG too wide to load whole.
 * errorOf and reducedError turn a thrown PlatformError into its text, so each case compares one
 * string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "testkit/JpegFile.h"
#include "testkit/TempDir.h"

using platform::Bitmap;
using platform::PictureFormat;
using platform::Pixel;
using testkit::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Returns "no error" on success, so a file that should be refused fails the comparison.
std::string errorOf(const std::string& path) {
    try {
        platform::loadPicture(path);
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

std::string reducedError(const std::string& path) {
    try {
        platform::loadReducedPicture(path, 100, 100);
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

// A progressive JPEG whose frame header claims 60000 x 60000 pixels.
Bytes hugeProgressiveJpeg() {
    // The loop finds the first FF C2 frame marker and writes 60000 big-endian (0xEA, 0x60) into
    // both height and width. With no such marker the file comes back unchanged.
    const Bytes small = testkit::compressJpeg(8, 8, JCS_RGB, 3, Bytes(8 * 8 * 3, 0x80), true, true);
    Bytes huge = small;
    for (std::size_t at = 2; at + 9 < huge.size(); ++at)
        if (huge[at] == 0xFF && huge[at + 1] == 0xC2) {
            huge[at + 5] = huge[at + 7] = 60000 >> 8;
            huge[at + 6] = huge[at + 8] = 60000 & 0xFF;
            break;
        }
    return huge;
}

// One red pixel in a corner of a 3 x 2 picture makes a flipped or transposed result fail the
// equality check.
Bitmap smallPicture() {
    Bitmap bitmap(3, 2, 0x336699);
    bitmap.setPixel(2, 1, 0xFF0000);
    return bitmap;
}

TEST(DetectPictureFormat, LooksAtTheFirstBytesOnly) {
    const struct {
        Bytes bytes;
        PictureFormat format;
    } cases[] = {
        {{'B', 'M'}, PictureFormat::Bmp},
        {{'B', 'M', 0, 0, 0}, PictureFormat::Bmp},
        {{0xFF, 0xD8, 0xFF}, PictureFormat::Jpeg},
        {{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10}, PictureFormat::Jpeg},
        {{0xFF, 0xD8}, PictureFormat::Unknown},
        {{'B'}, PictureFormat::Unknown},
        {{'b', 'm'}, PictureFormat::Unknown},
        {{'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Gif},
        {{}, PictureFormat::Unknown},
    };
    // Two bytes are enough for BMP, JPEG needs FF D8 FF, matching is case-sensitive, and an empty
    // buffer is Unknown.
    for (const auto& c : cases)
        EXPECT_EQ(platform::detectPictureFormat(c.bytes), c.format)
            << ::testing::PrintToString(c.bytes);
}

// The name of the file or of its folder says nothing about what is inside.
TEST(LoadPicture, TellsTheFormatByContentNotByName) {
    TempDir dir;
    const Bytes bmp = platform::encodeBmp24(smallPicture());
    // A folder named x.jpg and files named .bmp, .JPG, .jpeg or nothing all hold the same BMP
    // bytes, and each must load equal to smallPicture.
    std::filesystem::create_directory(dir.file("x.jpg"));
    for (const std::string& path : {dir.file("x.jpg/picture.bmp"), dir.file("picture.JPG"),
                                    dir.file("x.jpg/y.jpeg"), dir.file("noextension")}) {
        SCOPED_TRACE(path);
        testkit::writeFile(path, bmp);
        EXPECT_EQ(platform::loadPicture(path), smallPicture());
    }
}

TEST(LoadPicture, ReportsUnknownDamagedAndMissingFiles) {
    TempDir dir;
    testkit::writeFile(dir.file("notes.bmp"), std::string("just some text"));
    EXPECT_EQ(errorOf(dir.file("notes.bmp")), "не картинка");

    Bytes cut = platform::encodeBmp32(smallPicture());
    cut.resize(cut.size() - 8);
    testkit::writeFile(dir.file("cut.bmp"), cut);
    EXPECT_EQ(errorOf(dir.file("cut.bmp")), platform::kBitmapNotValid);

    // The start-of-image and APP0 markers, then half a segment length, reach the JPEG decoder and
    // fail there.
    testkit::writeFile(dir.file("cut.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00});
    EXPECT_EQ(errorOf(dir.file("cut.jpg")).rfind("JPEG error: ", 0), 0u);

    const std::string missing = dir.file("missing.bmp");
    EXPECT_EQ(errorOf(missing), "Cannot open file \"" + missing + "\". No such file or directory");
}

// Wider than the 32768 pixels a bitmap may have: refused at full size with the reason the
// player reads, read when reduced, since only a sixteenth of it is ever decoded.
TEST(LoadReducedPicture, ReadsAJpegTooLargeToHoldAtFullSize) {
    TempDir dir;
    // A sixteenth of 40000 x 16 is 2500 x 1, with red on the left half and blue on the right.
    constexpr int kWidth = 40000, kHeight = 16;
    Bytes samples;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            samples.insert(samples.end(), {std::uint8_t(x < kWidth / 2 ? 255 : 0), 0,
                                           std::uint8_t(x < kWidth / 2 ? 0 : 255)});
    const std::string path = dir.file("panorama.jpg");
    const Bytes jpeg = testkit::compressJpeg(kWidth, kHeight, JCS_RGB, 3, samples);
    testkit::writeFile(path, jpeg);

    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.width, kWidth);
    EXPECT_EQ(info.height, kHeight);
    EXPECT_THROW(platform::loadPicture(path), platform::PictureTooLarge);

    const Bitmap reduced = platform::loadReducedPicture(path, 2500, 1);
    ASSERT_EQ(reduced.width(), 2500);
    ASSERT_EQ(reduced.height(), 1);
    // The seam falls at 20000 / 16 = 1250. The points 1248 and 1251 sit just either side of it and
    // must still be nearly pure red or blue.
    for (int x : {0, 1248, 1251, 2499}) {
        const Pixel p = reduced.pixel(x, 0);
        SCOPED_TRACE(x);
        EXPECT_GT(p >> (x < 1250 ? 16 : 0) & 0xFF, 0xF0u);
        EXPECT_LT(p >> (x < 1250 ? 0 : 16) & 0xFF, 0x10u);
    }

    // Beyond what the format carries, and a progressive file whose coefficients alone would
    // take gigabytes, are refused with libjpeg's reason before anything is allocated.
    const std::size_t frame = testkit::baselineFrameAt(jpeg);
    Bytes wider = jpeg;
    // 0xFFFF claims 65535 pixels, past libjpeg's 65500.
    wider[frame + 7] = wider[frame + 8] = 0xFF;
    testkit::writeFile(path, wider);
    EXPECT_EQ(reducedError(path), "JPEG error: Maximum supported image dimension is 65500 pixels");
    testkit::writeFile(dir.file("progressive.jpg"), hugeProgressiveJpeg());
    EXPECT_EQ(reducedError(dir.file("progressive.jpg")), "JPEG error: Backing store not supported");
}

}  // namespace

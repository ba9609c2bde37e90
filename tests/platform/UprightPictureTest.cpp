#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "testkit/JpegFile.h"
#include "testkit/TempDir.h"

namespace {

using platform::Bitmap;
using platform::Pixel;
using testkit::TempDir;
using Bytes = std::vector<std::uint8_t>;

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// The picture as it is meant to be seen: 32 x 16, red top left, green top right, blue bottom
// left, yellow bottom right.
constexpr int kUprightWidth = 32, kUprightHeight = 16;

// How a camera stores that picture under each orientation: the colours of the stored file's
// quarters, top left, top right, bottom left, bottom right.
struct Stored {
    int orientation;
    std::array<Pixel, 4> quarters;
};
constexpr Stored kStored[] = {
    {1, {kRed, kGreen, kBlue, kYellow}},  // as it is
    {2, {kGreen, kRed, kYellow, kBlue}},  // mirrored left to right
    {3, {kYellow, kBlue, kGreen, kRed}},  // a half turn
    {4, {kBlue, kYellow, kRed, kGreen}},  // mirrored top to bottom
    {5, {kRed, kBlue, kGreen, kYellow}},  // mirrored about the main diagonal
    {6, {kGreen, kYellow, kRed, kBlue}},  // turned a quarter anticlockwise
    {7, {kYellow, kGreen, kBlue, kRed}},  // mirrored about the other diagonal
    {8, {kBlue, kRed, kYellow, kGreen}},  // turned a quarter clockwise
};

// The stored file: 16 x 32 for the orientations that turn it, with the tag in an EXIF
// segment, in Motorola byte order for the even orientations and Intel for the odd ones.
Bytes storedJpeg(const Stored& stored) {
    const bool turned = stored.orientation >= 5;
    const int width = turned ? kUprightHeight : kUprightWidth;
    const int height = turned ? kUprightWidth : kUprightHeight;
    Bytes samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = stored.quarters[(y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1)];
            samples.insert(samples.end(),
                           {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
        }
    const Bytes jpeg = testkit::compressJpeg(width, height, JCS_RGB, 3, samples);
    return testkit::withApp1(
        jpeg, testkit::exifOrientationData(stored.orientation, stored.orientation % 2 == 0));
}

bool near(Pixel got, Pixel want) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 12) return false;
    return true;
}

// The picture is upright: its corners show red, green, blue and yellow in reading order.
void expectUpright(const Bitmap& picture, int width, int height) {
    ASSERT_EQ(picture.width(), width);
    ASSERT_EQ(picture.height(), height);
    const int right = width - 1, bottom = height - 1;
    EXPECT_TRUE(near(picture.pixel(0, 0), kRed)) << std::hex << picture.pixel(0, 0);
    EXPECT_TRUE(near(picture.pixel(right, 0), kGreen)) << std::hex << picture.pixel(right, 0);
    EXPECT_TRUE(near(picture.pixel(0, bottom), kBlue)) << std::hex << picture.pixel(0, bottom);
    EXPECT_TRUE(near(picture.pixel(right, bottom), kYellow))
        << std::hex << picture.pixel(right, bottom);
}

TEST(UprightPicture, EveryOrientationIsTurnedAndMirroredUpright) {
    TempDir dir;
    for (const Stored& stored : kStored) {
        SCOPED_TRACE("orientation " + std::to_string(stored.orientation));
        const std::string path = dir.file("photo" + std::to_string(stored.orientation) + ".jpg");
        const Bytes jpeg = storedJpeg(stored);
        testkit::writeFile(path, jpeg);

        const platform::PictureInfo info = platform::probePicture(path);
        EXPECT_EQ(info.format, platform::PictureFormat::Jpeg);
        EXPECT_EQ(info.width, kUprightWidth);
        EXPECT_EQ(info.height, kUprightHeight);
        expectUpright(platform::loadPicture(path), kUprightWidth, kUprightHeight);
        // Decoded at 3/8 (12 x 6 upright), then averaged down.
        expectUpright(platform::loadReducedPicture(path, 10, 5), 10, 5);
        expectUpright(platform::loadPreviewPicture(path, info.format, 8, 8), 8, 4);

        // A JPEG picture record of a saved game was cut as stored, and is read as stored.
        const Bitmap record = platform::decodeJpeg(jpeg);
        EXPECT_EQ(record.width(), stored.orientation >= 5 ? kUprightHeight : kUprightWidth);
        EXPECT_TRUE(near(record.pixel(0, 0), stored.quarters[0]));
    }
}

// The header is read from the file's first part; one that lies further in is still found.
TEST(UprightPicture, ProbeFindsAHeaderPastTheFirstQuarterMegabyte) {
    TempDir dir;
    Bytes jpeg = storedJpeg(kStored[5]);
    for (int k = 0; k < 5; ++k) jpeg = testkit::withApp1(jpeg, Bytes(60000, 'x'));
    jpeg = testkit::withApp1(jpeg, testkit::exifOrientationData(6, false));
    ASSERT_GT(jpeg.size(), 300000u);
    const std::string path = dir.file("long-header.jpg");
    testkit::writeFile(path, jpeg);
    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.width, kUprightWidth);
    EXPECT_EQ(info.height, kUprightHeight);
}

// A tag the reader cannot trust leaves the picture as it is stored.
TEST(ExifOrientation, IgnoresAMissingDamagedOrOutOfRangeTag) {
    const Bytes good = testkit::exifOrientationData(6, false);
    ASSERT_EQ(platform::readExifOrientation(good), 6);
    ASSERT_EQ(platform::readExifOrientation(testkit::exifOrientationData(8, true)), 8);

    const auto changed = [&](std::size_t at, std::uint8_t value) {
        Bytes bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offsets into `good`: "Exif\0\0" 0..5, byte order 6..7, 42 at 8, directory offset 10,
    // entry count 14, tag 16, type 18, count 20, value 24.
    const struct {
        const char* name;
        Bytes bytes;
        int orientation = 1;
    } cases[] = {
        {"no segment", {}},
        {"not EXIF", changed(0, 'e')},
        {"unknown byte order", changed(6, 'X')},
        {"not TIFF", changed(8, 43)},
        {"directory past the end", changed(10, 200)},
        {"directory inside the header", changed(10, 4)},
        {"other tag", changed(17, 0x02)},
        {"wrong type", changed(18, 2)},
        {"two values", changed(20, 2)},
        {"orientation 0", changed(24, 0)},
        {"orientation 9", changed(24, 9)},
        {"cut inside the entry", Bytes(good.begin(), good.begin() + 22)},
        // The entries that are there are read; the count cannot lead past the segment.
        {"more entries than bytes", changed(14, 0xFF), 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::readExifOrientation(c.bytes), c.orientation) << c.name;
}

}  // namespace

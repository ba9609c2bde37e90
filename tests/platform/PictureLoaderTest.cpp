#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/BmpCodec.h"
#include "platform/PictureLoader.h"
#include "platform/PlatformError.h"
#include "support/TempDir.h"

using platform::Bitmap;
using platform::PictureFormat;
using testing_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string errorOf(const std::string& path) {
    try {
        platform::loadPicture(path);
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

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
    for (const auto& c : cases)
        EXPECT_EQ(platform::detectPictureFormat(c.bytes), c.format)
            << ::testing::PrintToString(c.bytes);
}

// The name of the file or of its folder says nothing about what is inside.
TEST(LoadPicture, TellsTheFormatByContentNotByName) {
    TempDir dir;
    const Bytes bmp = platform::encodeBmp24(smallPicture());
    std::filesystem::create_directory(dir.file("x.jpg"));
    for (const std::string& path : {dir.file("x.jpg/picture.bmp"), dir.file("picture.JPG"),
                                    dir.file("x.jpg/y.jpeg"), dir.file("noextension")}) {
        SCOPED_TRACE(path);
        testing_support::writeFile(path, bmp);
        EXPECT_EQ(platform::loadPicture(path), smallPicture());
    }
}

TEST(LoadPicture, ReportsUnknownDamagedAndMissingFiles) {
    TempDir dir;
    testing_support::writeFile(dir.file("notes.bmp"), std::string("just some text"));
    EXPECT_EQ(errorOf(dir.file("notes.bmp")), "не картинка");

    Bytes cut = platform::encodeBmp32(smallPicture());
    cut.resize(cut.size() - 8);
    testing_support::writeFile(dir.file("cut.bmp"), cut);
    EXPECT_EQ(errorOf(dir.file("cut.bmp")), platform::kBitmapNotValid);

    testing_support::writeFile(dir.file("cut.jpg"), Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00});
    EXPECT_EQ(errorOf(dir.file("cut.jpg")).rfind("JPEG error: ", 0), 0u);

    const std::string missing = dir.file("missing.bmp");
    EXPECT_EQ(errorOf(missing), "Cannot open file \"" + missing + "\". No such file or directory");
}

}  // namespace

// The formats table: what the first bytes of a file tell, and how a file of a kind the platform
// has no reader for is refused when the windows have installed none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pictures/PictureFormats.h"
#include "platform/pictures/PictureLoader.h"
#include "testkit/TempDir.h"

namespace {

using platform::PictureFormat;
using testkit::TempDir;
using namespace std::string_literals;

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The first box of an ISO base media file: its size, "ftyp" and the major brand.
std::string isoFile(const char* brand) {
    return "\0\0\0\x18"s + "ftyp" + brand;
}

TEST(PictureFormats, EachKindIsToldByItsFirstBytes) {
    const struct {
        std::string head;
        PictureFormat format;
    } cases[] = {
        {"BM\x36\x00"s, PictureFormat::Bmp},
        {"\xFF\xD8\xFF\xE1"s, PictureFormat::Jpeg},
        {"\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, PictureFormat::Png},
        {"\x89PNG\r\n\x1A"s, PictureFormat::Unknown},  // cut short
        {"GIF87a"s, PictureFormat::Gif},
        {"GIF88a"s, PictureFormat::Unknown},
        {"RIFF\x10\0\0\0WEBPVP8L"s, PictureFormat::WebP},
        {"RIFF\x10\0\0\0WAVEfmt "s, PictureFormat::Unknown},  // a sound
        {"II\x2A\0"s, PictureFormat::Tiff},
        {"MM\0\x2A"s, PictureFormat::Tiff},
        {"II\0\x2A"s, PictureFormat::Unknown},
        {isoFile("heic"), PictureFormat::Heif},
        {isoFile("mif1"), PictureFormat::Heif},
        {isoFile("isom"), PictureFormat::Unknown},  // a video
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::detectPictureFormat(bytesOf(c.head)), c.format)
            << ::testing::PrintToString(c.head);
}

// The platform decodes BMP and JPEG itself; the other kinds need the reader the windows
// install, and without one each is refused by the name its row gives.
TEST(PictureFormats, AKindWithNoReaderIsRefusedByName) {
    TempDir dir;
    const struct {
        std::string head;
        const char* refusal;
    } cases[] = {
        {"\x89PNG\r\n\x1A\n"s, "формат PNG не поддерживается"},
        {isoFile("heic"), "формат HEIF не поддерживается"},
        {"plain text"s, "не картинка"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const std::string path = dir.file("picture");
        testkit::writeFile(path, c.head);
        for (const auto& read : {+[](const std::string& p) { platform::probePicture(p); },
                                 +[](const std::string& p) { platform::loadPicture(p); }}) {
            try {
                read(path);
                ADD_FAILURE() << "read";
            } catch (const platform::PictureNotReadable& error) {
                EXPECT_STREQ(error.what(), c.refusal);
            }
        }
    }
}

}  // namespace

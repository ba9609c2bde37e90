// Pictures opened with "Новая игра..." as other viewers show them: upright by the orientation
// the file carries, transparent where it is (over white), and refused with the reason in
// Russian. Every file is made here: by Qt's writers, with the chunks that carry an orientation
// or a transparent colour written in by hand.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/pictures/NewGamePicture.h"
#include "platform/pictures/PictureLoader.h"
#include "support/RecordingHost.h"
#include "testkit/BmpFile.h"
#include "testkit/JpegFile.h"
#include "testkit/TempDir.h"

namespace {

using platform::Pixel;

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;
constexpr Pixel kWhite = 0xFFFFFF;

// A room larger than any picture here: no question is asked.
constexpr platform::Size kRoom{4000, 4000};

std::string bytesOf(const QByteArray& bytes) {
    return bytes.toStdString();
}

std::string written(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(100);  // WebP: lossless
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytesOf(bytes);
}

std::string bigEndian32(std::uint32_t value) {
    return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

std::string littleEndian32(std::uint32_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::string pngChunk(const std::string& type, const std::string& data) {
    return bigEndian32(std::uint32_t(data.size())) + type + data + bigEndian32(crc32(type + data));
}

// A PNG with a chunk put right after its header chunk (the signature and IHDR: 33 bytes).
std::string withChunk(const std::string& png, const std::string& type, const std::string& data) {
    return png.substr(0, 33) + pngChunk(type, data) + png.substr(33);
}

// EXIF's TIFF data with the orientation tag alone, as PNG's eXIf and WebP's EXIF chunks hold
// it: the APP1 segment's data without its "Exif\0\0".
std::string exifTiff(int orientation) {
    const std::vector<std::uint8_t> app1 = testkit::exifOrientationData(orientation, true);
    return std::string(app1.begin() + 6, app1.end());
}

// The picture as it is stored: 32 x 16, red top left, green top right, blue bottom left,
// yellow bottom right.
QImage storedPicture() {
    QImage image(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, y < 8 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kYellow));
    return image;
}

std::string pngWithOrientation(int orientation) {
    return withChunk(written(storedPicture(), "png"), "eXIf", exifTiff(orientation));
}

// The lossless WebP Qt writes (RIFF, WEBP, one VP8L chunk) in the extended form that may carry
// EXIF: a VP8X chunk saying so, the image, then the EXIF chunk.
std::string webpWithOrientation(int orientation) {
    const std::string simple = written(storedPicture(), "webp");
    std::string vp8x = littleEndian32(0x08);  // flags: EXIF; three reserved bytes
    vp8x += std::string{31, 0, 0, 15, 0, 0};  // the canvas's width - 1 and height - 1
    std::string exif = exifTiff(orientation);
    if (exif.size() % 2 != 0) exif += '\0';
    const std::string chunks = "VP8X" + littleEndian32(10) + vp8x + simple.substr(12) + "EXIF" +
                               littleEndian32(std::uint32_t(exifTiff(orientation).size())) + exif;
    return "RIFF" + littleEndian32(std::uint32_t(4 + chunks.size())) + "WEBP" + chunks;
}

// A TIFF with the orientation tag, which Qt's writer sets from a transformation.
std::string tiffWithOrientation(int orientation) {
    const QImageIOHandler::Transformations transformations[] = {
        QImageIOHandler::TransformationNone,
        QImageIOHandler::TransformationMirror,
        QImageIOHandler::TransformationRotate180,
        QImageIOHandler::TransformationFlip,
        QImageIOHandler::TransformationFlipAndRotate90,
        QImageIOHandler::TransformationRotate90,
        QImageIOHandler::TransformationMirrorAndRotate90,
        QImageIOHandler::TransformationRotate270,
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setTransformation(transformations[orientation - 1]);
    EXPECT_TRUE(writer.write(storedPicture()));
    return bytesOf(bytes);
}

// The stored picture shown upright under each orientation: its size and the colours of its
// quarters, top left, top right, bottom left, bottom right.
struct Upright {
    int width, height;
    std::vector<Pixel> quarters;
};
const Upright kUpright[] = {
    {32, 16, {kRed, kGreen, kBlue, kYellow}},  // 1: as stored
    {32, 16, {kGreen, kRed, kYellow, kBlue}},  // 2: mirrored left to right
    {32, 16, {kYellow, kBlue, kGreen, kRed}},  // 3: a half turn
    {32, 16, {kBlue, kYellow, kRed, kGreen}},  // 4: mirrored top to bottom
    {16, 32, {kRed, kBlue, kGreen, kYellow}},  // 5: mirrored about the main diagonal
    {16, 32, {kBlue, kRed, kYellow, kGreen}},  // 6: a quarter turn clockwise
    {16, 32, {kYellow, kGreen, kBlue, kRed}},  // 7: mirrored about the other diagonal
    {16, 32, {kGreen, kYellow, kRed, kBlue}},  // 8: a quarter turn anticlockwise
};

// A 16-bit colour PNG, 4 x 1, whose transparent colour is that of its first and last pixels.
// The second differs from it only in the low byte of red, below what 8 bits show: it stays.
std::string sixteenBitPngWithTransparentColour() {
    QImage image(4, 1, QImage::Format_RGBX64);
    const auto sixteen = [](int r, int g, int b) {
        return QColor::fromRgba64(QRgba64::fromRgba64(quint16(r), quint16(g), quint16(b), 0xFFFF));
    };
    image.setPixelColor(0, 0, sixteen(0x1234, 0x5678, 0x9ABC));
    image.setPixelColor(1, 0, sixteen(0x1235, 0x5678, 0x9ABC));
    image.setPixelColor(2, 0, sixteen(200 * 257, 40 * 257, 0));
    image.setPixelColor(3, 0, sixteen(0x1234, 0x5678, 0x9ABC));
    const std::string png = written(image, "png");
    EXPECT_EQ(png[24], 16);  // 16 bits a sample
    EXPECT_EQ(png[25], 2);   // colour, no alpha
    return withChunk(png, "tRNS", std::string("\x12\x34\x56\x78\x9A\xBC", 6));
}

// 4 x 1 pixels with alpha 255, 128, 1 and 0, in a BMP whose version 5 header names the alpha
// mask: 32 bits a pixel, or 16 bits of four each.
std::string bmpWithAlpha(int bits) {
    testkit::BmpFile file{
        .headerSize = 124, .width = 4, .height = 1, .bits = bits, .compression = 3};
    if (bits == 32) {
        file.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        file.rows = {{0, 40, 200, 255, 0, 40, 200, 128, 255, 0, 0, 1, 30, 20, 10, 0}};
    } else {
        file.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
        // Alpha, red, green, blue from the top bits: 8F08, FF08, FC40, 0123, little-endian.
        file.rows = {{0x08, 0x8F, 0x08, 0xFF, 0x40, 0xFC, 0x23, 0x01}};
    }
    const testkit::Bytes bytes = file.build();
    return {bytes.begin(), bytes.end()};
}

// A GIF whose screen and only image are 0 pixels wide and 32 high.
std::string zeroWidthGif() {
    std::string gif = "GIF89a";
    gif += std::string("\0\0\x20\0\x80\0\0", 7);  // 0 x 32, a palette of two colours
    gif += std::string("\0\0\0\xFF\xFF\xFF", 6);
    gif += std::string("\x2C\0\0\0\0\0\0\x20\0\0", 10);
    gif += std::string("\x02\x02\x4C\x01\0\x3B", 6);
    return gif;
}

std::string damagedPng() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) image.setPixel(x, y, qRgb(4 * x, 4 * y, 255 - 2 * x));
    const std::string png = written(image, "png");
    return png.substr(0, png.size() * 2 / 3);
}

// A PNG whose header claims 2,000,000 x 1 pixels, more than libpng itself reads.
std::string hugePng() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(kRed);
    const std::string png = written(image, "png");
    const std::string header = "IHDR" + bigEndian32(2'000'000) + png.substr(20, 9);
    return png.substr(0, 8) + pngChunk("IHDR", header.substr(4)) + png.substr(33);
}

struct Sample {
    int x, y;
    Pixel colour;
};

struct PictureCase {
    std::string name;
    std::function<std::string()> file;
    int width = 0, height = 0;
    std::vector<Sample> samples = {};
    std::string message = {};  // the refusal, when the picture is refused
};

std::vector<Sample> quarterSamples(const Upright& upright) {
    const int w = upright.width, h = upright.height;
    return {{w / 4, h / 4, upright.quarters[0]},
            {3 * w / 4, h / 4, upright.quarters[1]},
            {w / 4, 3 * h / 4, upright.quarters[2]},
            {3 * w / 4, 3 * h / 4, upright.quarters[3]}};
}

std::vector<PictureCase> pictureCases() {
    const struct {
        const char* format;
        std::string (*file)(int orientation);
    } oriented[] = {
        {"Png", pngWithOrientation}, {"WebP", webpWithOrientation}, {"Tiff", tiffWithOrientation}};
    std::vector<PictureCase> cases;
    for (int k = 1; k <= 8; ++k) {
        const Upright& upright = kUpright[k - 1];
        for (const auto& [format, file] : oriented)
            cases.push_back({format + std::string("Orientation") + std::to_string(k),
                             [file, k] { return file(k); }, upright.width, upright.height,
                             quarterSamples(upright)});
    }
    const std::string loadError = "Ошибка загрузки изображения";
    cases.push_back({"SixteenBitPngWithATransparentColour",
                     sixteenBitPngWithTransparentColour,
                     4,
                     1,
                     {{0, 0, kWhite}, {1, 0, 0x12569A}, {2, 0, 0xC82800}, {3, 0, kWhite}}});
    // c * a / 255 + 255 * (255 - a) / 255, rounded: 200 -> 227, 40 -> 147, 0 -> 127 at 128.
    cases.push_back({"Bmp32WithAlpha",
                     [] { return bmpWithAlpha(32); },
                     4,
                     1,
                     {{0, 0, 0xC82800}, {1, 0, 0xE3937F}, {2, 0, 0xFEFEFF}, {3, 0, kWhite}}});
    // Four bits a channel: 0xF, 0x0, 0x8 at alpha 0x8 (136) -> 255, 119, 192; alpha 0xF is
    // opaque, 0x0 transparent.
    cases.push_back({"Bmp16WithAlpha",
                     [] { return bmpWithAlpha(16); },
                     4,
                     1,
                     {{0, 0, 0xFF77C0}, {1, 0, 0xFF0088}, {2, 0, 0xCC4400}, {3, 0, kWhite}}});
    cases.push_back({"ZeroWidthGif",
                     zeroWidthGif,
                     0,
                     0,
                     {},
                     loadError + "\n\nКартинка пуста: её ширина или высота равна нулю."});
    cases.push_back({"DamagedPng", damagedPng, 0, 0, {}, loadError + "\nфайл повреждён"});
    cases.push_back(
        {"HugePng", hugePng, 0, 0, {}, loadError + "\n\n" + platform::kPictureTooLargeReason});
    return cases;
}

class OpenedPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(OpenedPicture, IsShownAsOtherViewersShowItOrRefusedInRussian) {
    const PictureCase& c = GetParam();
    testkit::TempDir folder;
    testing_support::ScriptedDialogs dialogs;
    const std::string path = folder.file("picture");
    testkit::writeFile(path, c.file());

    const std::optional<platform::Bitmap> picture = openGamePicture(path, kRoom, 0);
    EXPECT_TRUE(dialogs.questions.empty());
    if (!c.message.empty()) {
        EXPECT_FALSE(picture);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0], c.message);
        return;
    }
    ASSERT_TRUE(picture) << (dialogs.messages.empty() ? "" : dialogs.messages[0]);
    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    ASSERT_EQ(picture->width(), c.width);
    ASSERT_EQ(picture->height(), c.height);
    for (const Sample& s : c.samples)
        EXPECT_EQ(picture->pixel(s.x, s.y), s.colour) << "at " << s.x << ", " << s.y;
}

INSTANTIATE_TEST_SUITE_P(Files, OpenedPicture, ::testing::ValuesIn(pictureCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace

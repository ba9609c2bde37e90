// Pictures the platform does not decode itself, read through the readers the windows install:
// Qt's for PNG, GIF, WebP and TIFF, libheif for HEIC. Files are written here by Qt's own
// writers, by hand (GIF, which Qt does not write) and by libheif's encoder.
#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/pictures/PictureLoader.h"
#include "testkit/TempDir.h"

namespace {

using platform::PictureFormat;
using testkit::TempDir;

// A few distinct colours, so that a pixel out of place or a channel swapped shows.
QImage colourfulPicture(QImage::Format format) {
    QImage image(5, 3, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 * x + 10, 100 * y + 20, 250 - 30 * x - 50 * y));
    return image;
}

platform::Bitmap asBitmap(const QImage& image) {
    platform::Bitmap bitmap(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) bitmap.setPixel(x, y, image.pixel(x, y) & 0xFFFFFF);
    return bitmap;
}

struct WrittenFormat {
    const char* name;
    const char* qtFormat;
    PictureFormat format;
};

class ForeignFormatTest : public ::testing::TestWithParam<WrittenFormat> {};

// Whatever the file is called: the name says JPEG, the content says otherwise.
TEST_P(ForeignFormatTest, LoadsEveryPixelWhateverTheFileIsCalled) {
    const WrittenFormat& c = GetParam();
    TempDir folder;
    const std::string path = folder.file("photo.jpg");
    const QImage image = colourfulPicture(QImage::Format_RGB32);
    QImageWriter writer(QString::fromStdString(path), c.qtFormat);
    writer.setQuality(100);  // WebP: lossless
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();

    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(platform::loadPicture(path), asBitmap(image));
}

INSTANTIATE_TEST_SUITE_P(Formats, ForeignFormatTest,
                         ::testing::Values(WrittenFormat{"Png", "png", PictureFormat::Png},
                                           WrittenFormat{"Tiff", "tiff", PictureFormat::Tiff},
                                           WrittenFormat{"WebP", "webp", PictureFormat::WebP}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ForeignPictures, AlphaIsComposedOverWhite) {
    TempDir folder;
    const std::string path = folder.file("glass.png");
    QImage image(4, 1, QImage::Format_ARGB32);
    const QRgb pixels[] = {qRgba(200, 40, 0, 255), qRgba(200, 40, 0, 128), qRgba(0, 0, 255, 1),
                           qRgba(10, 20, 30, 0)};
    for (int x = 0; x < 4; ++x) image.setPixel(x, 0, pixels[x]);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));

    // c * a / 255 + 255 * (255 - a) / 255, rounded: 200 -> 227, 40 -> 147, 0 -> 127 at 128.
    const platform::Bitmap picture = platform::loadPicture(path);
    EXPECT_EQ(picture.pixel(0, 0), 0xC82800u);
    EXPECT_EQ(picture.pixel(1, 0), 0xE3937Fu);
    EXPECT_EQ(picture.pixel(2, 0), 0xFEFEFFu);
    EXPECT_EQ(picture.pixel(3, 0), platform::kWhite);
}

// A GIF of `frames`, each of 3 x 2 indices into a palette of four colours. Each pixel's LZW code
// follows a clear code, so the codes stay 3 bits wide: plain, but a valid GIF.
std::string gifOf(const std::vector<std::vector<std::uint8_t>>& frames) {
    std::string bytes = "GIF89a";
    const auto word = [&](int value) {
        bytes += char(value & 0xFF);
        bytes += char(value >> 8);
    };
    word(3);
    word(2);
    bytes += std::string("\xF1\x00\x00", 3);  // a global palette of 4 colours
    bytes += std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 12);
    for (const std::vector<std::uint8_t>& frame : frames) {
        bytes += '\x2C';
        word(0);
        word(0);
        word(3);
        word(2);
        bytes += '\x00';
        bytes += '\x02';  // the least code size
        std::vector<std::uint8_t> codes;
        for (const std::uint8_t index : frame) {
            codes.push_back(4);  // clear
            codes.push_back(index);
        }
        codes.push_back(5);  // end of information
        std::string packed;
        unsigned bits = 0, count = 0;
        for (const std::uint8_t code : codes) {
            bits |= unsigned(code) << count;
            count += 3;
            for (; count >= 8; count -= 8, bits >>= 8) packed += char(bits & 0xFF);
        }
        if (count > 0) packed += char(bits & 0xFF);
        bytes += char(packed.size());
        bytes += packed;
        bytes += '\x00';
    }
    bytes += '\x3B';
    return bytes;
}

TEST(ForeignPictures, AGifGivesItsFirstFrame) {
    TempDir folder;
    const std::string path = folder.file("animation.gif");
    testkit::writeFile(path, gifOf({{0, 1, 2, 3, 2, 1}, {3, 3, 3, 3, 3, 3}}));
    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.format, PictureFormat::Gif);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
    platform::Bitmap firstFrame(3, 2);
    const platform::Pixel colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    const int indices[] = {0, 1, 2, 3, 2, 1};
    for (int k = 0; k < 6; ++k) firstFrame.setPixel(k % 3, k / 3, colours[indices[k]]);
    EXPECT_EQ(platform::loadPicture(path), firstFrame);
}

using Colour = std::array<std::uint8_t, 3>;

// A HEIC encoded by libheif, each pixel of the colour `paint` gives it, to be shown turned and
// mirrored by `orientation` (its irot and imir boxes).
void writeHeic(const std::string& path, int width, int height,
               const std::function<Colour(int x, int y)>& paint, int orientation = 1) {
    std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                        heif_context_free);
    heif_encoder* encoder = nullptr;
    ASSERT_EQ(
        heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code,
        heif_error_Ok);
    std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoderOwner(
        encoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    ASSERT_EQ(
        heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image)
            .code,
        heif_error_Ok);
    std::unique_ptr<heif_image, decltype(&heif_image_release)> imageOwner(image,
                                                                          heif_image_release);
    ASSERT_EQ(heif_image_add_plane(image, heif_channel_interleaved, width, height, 8).code,
              heif_error_Ok);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Colour colour = paint(x, y);
            std::copy(colour.begin(), colour.end(), plane + y * stride + 3 * x);
        }
    std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = heif_orientation(orientation);
    ASSERT_EQ(heif_context_encode_image(context.get(), image, encoder, options.get(), nullptr).code,
              heif_error_Ok);
    ASSERT_EQ(heif_context_write_to_file(context.get(), path.c_str()).code, heif_error_Ok);
}

// Lossy: a colour comes back close.
bool near(platform::Pixel p, const Colour& colour) {
    return std::abs(int(p >> 16 & 0xFF) - colour[0]) <= 12 &&
           std::abs(int(p >> 8 & 0xFF) - colour[1]) <= 12 &&
           std::abs(int(p & 0xFF) - colour[2]) <= 12;
}

TEST(ForeignPictures, AHeicPhotographLoads) {
    TempDir folder;
    const std::string path = folder.file("IMG_0001.HEIC");
    writeHeic(path, 64, 48, [](int x, int) {
        return x < 32 ? Colour{200, 60, 20} : Colour{30, 120, 220};
    });
    const platform::PictureInfo info = platform::probePicture(path);
    EXPECT_EQ(info.format, PictureFormat::Heif);
    EXPECT_EQ(info.width, 64);
    EXPECT_EQ(info.height, 48);
    const platform::Bitmap picture = platform::loadPicture(path);
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    // Each half its own colour.
    EXPECT_TRUE(near(picture.pixel(10, 24), {200, 60, 20})) << std::hex << picture.pixel(10, 24);
    EXPECT_TRUE(near(picture.pixel(54, 24), {30, 120, 220})) << std::hex << picture.pixel(54, 24);
}

// A photograph stored 64 x 32 as the camera held it, red, green, blue and yellow quarters from
// the top left, with irot and imir boxes for each orientation: the probe's size and the
// picture are as it is to be seen.
TEST(ForeignPictures, AHeicIsTurnedAndMirroredAsItsBoxesSay) {
    constexpr Colour kRed{220, 30, 30}, kGreen{30, 200, 40}, kBlue{30, 40, 220},
        kYellow{230, 220, 30};
    // The quarters shown, top left, top right, bottom left, bottom right.
    const std::array<Colour, 4> shown[] = {
        {kRed, kGreen, kBlue, kYellow}, {kGreen, kRed, kYellow, kBlue},
        {kYellow, kBlue, kGreen, kRed}, {kBlue, kYellow, kRed, kGreen},
        {kRed, kBlue, kGreen, kYellow}, {kBlue, kRed, kYellow, kGreen},
        {kYellow, kGreen, kBlue, kRed}, {kGreen, kYellow, kRed, kBlue},
    };
    TempDir folder;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const std::string path = folder.file("turned.heic");
        writeHeic(
            path, 64, 32,
            [&](int x, int y) {
                return y < 16 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kYellow);
            },
            orientation);
        const bool turned = orientation >= 5;
        const int width = turned ? 32 : 64, height = turned ? 64 : 32;
        const platform::PictureInfo info = platform::probePicture(path);
        EXPECT_EQ(info.width, width);
        EXPECT_EQ(info.height, height);
        const platform::Bitmap picture = platform::loadPicture(path);
        ASSERT_EQ(picture.width(), width);
        ASSERT_EQ(picture.height(), height);
        const std::array<Colour, 4>& quarters = shown[orientation - 1];
        for (int q = 0; q < 4; ++q) {
            const int x = (q % 2 == 0 ? 1 : 3) * width / 4, y = (q < 2 ? 1 : 3) * height / 4;
            EXPECT_TRUE(near(picture.pixel(x, y), quarters[std::size_t(q)]))
                << "quarter " << q << ": " << std::hex << picture.pixel(x, y);
        }
    }
}

}  // namespace

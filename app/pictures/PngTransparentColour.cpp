/*
 * Reads a 16-bit truecolour PNG with a tRNS colour: the whole file is copied, the tRNS chunk is
 * cut out at the offset and size the header recorded, Qt decodes the rest, and pixels exactly
 * matching the key colour get alpha 0 in 16 bits. hasSixteenBitTransparentColour decides when this
 * path is taken.
 */
#include "app/pictures/PngTransparentColour.h"

#include <QBuffer>
#include <QImageReader>
#include <cstddef>
#include <cstring>
#include <vector>

#include "app/pictures/QtPictureReading.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"

namespace {

// PNG colour type 2: RGB without alpha.
constexpr int kColour = 2;

quint16 sample(const std::vector<std::uint8_t>& data, std::size_t channel) {
    // Big-endian 16-bit sample; channels 0 to 2 cover the six tRNS bytes.
    return quint16(data[2 * channel] << 8 | data[2 * channel + 1]);
}

}  // namespace

bool hasSixteenBitTransparentColour(const platform::PngHeader& header) {
    // Six bytes are the three 16-bit samples of the key colour.
    return header.bitDepth == 16 && header.colourType == kColour && header.transparencyAt >= 0 &&
           header.transparency.size() == 6;
}

QImage readWithTransparentColour(const std::string& path, const platform::PngHeader& header) {
    std::vector<std::uint8_t> file = platform::readWholeFile(path);
    const auto start = std::size_t(header.transparencyAt);
    // The recorded chunk must still fit in the file and its type bytes, after the 4-byte length,
    // must read "tRNS".
    if (start + std::size_t(header.transparencySize) > file.size() ||
        std::memcmp(file.data() + start + 4, "tRNS", 4) != 0)
        throw platform::PlatformError("PNG: the file changed while it was read");
    const auto at = file.begin() + std::ptrdiff_t(start);
    file.erase(at, at + std::ptrdiff_t(header.transparencySize));
    QByteArray bytes(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    // The copy is freed before decoding, so only one whole copy of the file stays held.
    file = {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    prepareReader(reader, platform::pictureFormatRow(platform::PictureFormat::Png));
    QImage image = readFirstImage(reader, platform::PictureFormat::Png);
    // RGBA64 keeps full samples, so a key of 0x1234 matches only 0x1234 and not every value that
    // rounds to the same 8 bits.
    image.convertTo(QImage::Format_RGBA64);

    const quint16 red = sample(header.transparency, 0);
    const quint16 green = sample(header.transparency, 1);
    const quint16 blue = sample(header.transparency, 2);
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<QRgba64*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (pixel[x].red() == red && pixel[x].green() == green && pixel[x].blue() == blue)
                pixel[x].setAlpha(0);
    }
    return image;
}

#include "platform/pictures/PictureLoader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Geometry.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/AreaAverage.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegCodec.h"

namespace platform {

namespace {

ForeignPictureReader* foreignReader = nullptr;

bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, text, n) == 0;
}

// An ISO base media file (HEIF and its kin) opens with a box "ftyp" whose major brand says
// what it holds.
bool isHeif(std::span<const std::uint8_t> bytes) {
    if (!startsWith(bytes, 4, "ftyp")) return false;
    for (const char* brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"})
        if (startsWith(bytes, 8, brand)) return true;
    return false;
}

[[noreturn]] void refuse(PictureFormat format) {
    if (format == PictureFormat::Unknown) throw PictureNotReadable("не картинка");
    throw PictureNotReadable(std::string("формат ") + pictureFormatName(format) +
                             " не поддерживается");
}

ForeignPictureReader& readerFor(PictureFormat format) {
    if (!foreignReader) refuse(format);
    return *foreignReader;
}

// Keeps the aspect ratio of width x height within maxWidth x maxHeight, never enlarging.
Size fitWithin(int width, int height, int maxWidth, int maxHeight) {
    if (width <= maxWidth && height <= maxHeight) return {width, height};
    if (std::int64_t(width) * maxHeight >= std::int64_t(height) * maxWidth)
        return {maxWidth, std::max(1, int(std::int64_t(height) * maxWidth / width))};
    return {std::max(1, int(std::int64_t(width) * maxHeight / height)), maxHeight};
}

}  // namespace

PictureFormat detectPictureFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, 0, "BM")) return PictureFormat::Bmp;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (startsWith(bytes, 0, "\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
    if (startsWith(bytes, 0, "GIF87a") || startsWith(bytes, 0, "GIF89a")) return PictureFormat::Gif;
    if (startsWith(bytes, 0, "RIFF") && startsWith(bytes, 8, "WEBP")) return PictureFormat::WebP;
    static const std::uint8_t intel[] = {'I', 'I', 42, 0}, motorola[] = {'M', 'M', 0, 42};
    if (bytes.size() >= 4 &&
        (std::memcmp(bytes.data(), intel, 4) == 0 || std::memcmp(bytes.data(), motorola, 4) == 0))
        return PictureFormat::Tiff;
    if (isHeif(bytes)) return PictureFormat::Heif;
    return PictureFormat::Unknown;
}

const char* pictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bmp:
            return "BMP";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Gif:
            return "GIF";
        case PictureFormat::WebP:
            return "WebP";
        case PictureFormat::Tiff:
            return "TIFF";
        case PictureFormat::Heif:
            return "HEIF";
        case PictureFormat::Unknown:
            break;
    }
    return "";
}

ForeignPictureReader* installForeignPictureReader(ForeignPictureReader* reader) {
    return std::exchange(foreignReader, reader);
}

PictureInfo probePicture(const std::string& path) {
    // A JPEG's header and EXIF segment lie in its first bytes, well before its pixels.
    constexpr std::size_t kHeaderPart = 256 * 1024;
    std::vector<std::uint8_t> bytes(kHeaderPart);
    {
        FileStream file = FileStream::openRead(path);
        bytes.resize(file.read(bytes.data(), bytes.size()));
    }
    const bool whole = bytes.size() < kHeaderPart;
    const PictureFormat format = detectPictureFormat(bytes);
    switch (format) {
        case PictureFormat::Bmp: {
            const Size size = readBmpSize(whole ? bytes : readWholeFile(path));
            return {format, size.width, size.height};
        }
        case PictureFormat::Jpeg: {
            JpegHeader header;
            try {
                header = readJpegHeader(bytes);
            } catch (const PlatformError&) {
                if (whole) throw;
                header = readJpegHeader(readWholeFile(path));  // a header longer than most
            }
            if (orientationSwapsSides(header.orientation))
                return {format, header.height, header.width};
            return {format, header.width, header.height};
        }
        case PictureFormat::Unknown:
            refuse(format);
        default:
            return readerFor(format).probe(path);
    }
}

Bitmap loadPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    const PictureFormat format = detectPictureFormat(bytes);
    switch (format) {
        case PictureFormat::Bmp:
            return decodeBmp(bytes);
        case PictureFormat::Jpeg:
            return decodeJpegUpright(bytes);
        case PictureFormat::Unknown:
            refuse(format);
        default:
            return readerFor(format).decode(path);
    }
}

Bitmap loadReducedPicture(const std::string& path, int width, int height) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    if (detectPictureFormat(bytes) == PictureFormat::Jpeg)
        return decodeJpegReduced(bytes, width, height);
    return reduceByAreaAverage(loadPicture(path), width, height);
}

Bitmap loadPreviewPicture(const std::string& path, int maxWidth, int maxHeight) {
    maxWidth = std::max(maxWidth, 1);
    maxHeight = std::max(maxHeight, 1);
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    if (detectPictureFormat(bytes) == PictureFormat::Jpeg) {
        const PictureInfo info = probePicture(path);
        const Size size = fitWithin(info.width, info.height, maxWidth, maxHeight);
        return decodeJpegReduced(bytes, size.width, size.height);
    }
    const Bitmap picture = loadPicture(path);
    const Size size = fitWithin(picture.width(), picture.height(), maxWidth, maxHeight);
    return reduceByAreaAverage(picture, size.width, size.height);
}

}  // namespace platform

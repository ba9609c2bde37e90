#include "platform/pictures/PictureLoader.h"

#include <algorithm>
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

// A format no reader is installed for is refused by name.
ForeignPictureReader& foreignReaderFor(PictureFormat format) {
    if (!foreignReader) throw pictureNotReadable(format);
    return *foreignReader;
}

// The size of a JPEG as the player sees it, turned by its orientation tag.
Size uprightSize(const JpegHeader& header) {
    if (orientationSwapsSides(header.orientation)) return {header.height, header.width};
    return {header.width, header.height};
}

void checkNotEmpty(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        throw PictureSizeRefused("Картинка пуста: её ширина или высота равна нулю.");
}

// A picture the game can do something with, as its header tells: not empty, and within what
// the game holds whole unless its decoder reads it reduced (JPEG), since a picture is otherwise
// reduced only once it is decoded whole. Refused here, before the player is offered anything.
PictureInfo checkedSize(const PictureInfo& info, PictureDecoder decoder) {
    if (decoder == PictureDecoder::Jpeg)
        checkNotEmpty(info.width, info.height);
    else
        checkPictureSize(info.width, info.height);
    return info;
}

// Keeps the aspect ratio of width x height within maxWidth x maxHeight, never enlarging.
Size fitWithin(int width, int height, int maxWidth, int maxHeight) {
    if (width <= maxWidth && height <= maxHeight) return {width, height};
    if (std::int64_t(width) * maxHeight >= std::int64_t(height) * maxWidth)
        return {maxWidth, std::max(1, int(std::int64_t(height) * maxWidth / width))};
    return {std::max(1, int(std::int64_t(width) * maxHeight / height)), maxHeight};
}

}  // namespace

ForeignPictureReader* installForeignPictureReader(ForeignPictureReader* reader) {
    return std::exchange(foreignReader, reader);
}

void checkPictureSize(std::int64_t width, std::int64_t height) {
    checkNotEmpty(width, height);
    checkBitmapSize(width, height);
}

PictureFormat detectPictureFileFormat(const std::string& path) {
    std::uint8_t head[kPictureHeadSize];
    FileStream file = FileStream::openRead(path);
    return detectPictureFormat(std::span<const std::uint8_t>(head, file.read(head, sizeof head)));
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
    const PictureDecoder decoder = pictureFormatRow(format).decoder;
    if (decoder == PictureDecoder::Bmp) {
        const Size size = readBmpSize(whole ? bytes : readWholeFile(path));
        return checkedSize({format, size.width, size.height}, decoder);
    }
    if (decoder == PictureDecoder::Jpeg) {
        JpegHeader header;
        try {
            header = readJpegHeader(bytes);
        } catch (const PlatformError&) {
            if (whole) throw;
            header = readJpegHeader(readWholeFile(path));  // a header longer than most
        }
        const Size size = uprightSize(header);
        return checkedSize({format, size.width, size.height}, decoder);
    }
    return checkedSize(foreignReaderFor(format).probe(path, format), decoder);
}

Bitmap loadPicture(const std::string& path, PictureFormat format) {
    const PictureDecoder decoder = pictureFormatRow(format).decoder;
    // A picture file's alpha shows as other viewers show it, over white.
    if (decoder == PictureDecoder::Bmp) return decodeBmp(readWholeFile(path), BmpAlpha::OverWhite);
    if (decoder == PictureDecoder::Jpeg) return decodeJpegUpright(readWholeFile(path));
    return foreignReaderFor(format).decode(path, format);
}

Bitmap loadReducedPicture(const std::string& path, PictureFormat format, int width, int height) {
    if (pictureFormatRow(format).decoder == PictureDecoder::Jpeg)
        return decodeJpegReduced(readWholeFile(path), width, height);
    return reduceByAreaAverage(loadPicture(path, format), width, height);
}

Bitmap loadPreviewPicture(const std::string& path, PictureFormat format, int maxWidth,
                          int maxHeight) {
    maxWidth = std::max(maxWidth, 1);
    maxHeight = std::max(maxHeight, 1);
    if (pictureFormatRow(format).decoder == PictureDecoder::Jpeg) {
        const std::vector<std::uint8_t> bytes = readWholeFile(path);
        const Size upright = uprightSize(readJpegHeader(bytes));
        const Size size = fitWithin(upright.width, upright.height, maxWidth, maxHeight);
        return decodeJpegReduced(bytes, size.width, size.height);
    }
    const Bitmap picture = loadPicture(path, format);
    const Size size = fitWithin(picture.width(), picture.height(), maxWidth, maxHeight);
    return reduceByAreaAverage(picture, size.width, size.height);
}

Bitmap loadPicture(const std::string& path) {
    return loadPicture(path, detectPictureFileFormat(path));
}

Bitmap loadReducedPicture(const std::string& path, int width, int height) {
    return loadReducedPicture(path, detectPictureFileFormat(path), width, height);
}

}  // namespace platform

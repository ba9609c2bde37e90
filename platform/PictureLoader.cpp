/*
 * Loads a picture file whole into memory, then hands it to the BMP or JPEG decoder chosen by its
 * leading bytes; any other content throws PlatformError.
 */
#include "platform/PictureLoader.h"

#include <vector>

#include "platform/BmpCodec.h"
#include "platform/JpegCodec.h"
#include "platform/PlatformError.h"
#include "platform/Stream.h"

namespace platform {

PictureFormat detectPictureFormat(std::span<const std::uint8_t> bytes) {
    // The length checks come before indexing, so a file of one or two bytes is Unknown.
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return PictureFormat::Bmp;
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

Bitmap loadPicture(const std::string& path) {
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    switch (detectPictureFormat(bytes)) {
        case PictureFormat::Bmp:
            return decodeBmp(bytes);
        case PictureFormat::Jpeg:
            return decodeJpeg(bytes);
        case PictureFormat::Unknown:
            break;
    }
    throw PlatformError("Unknown picture format");
}

}  // namespace platform

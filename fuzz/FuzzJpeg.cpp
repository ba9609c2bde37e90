// The JPEG decoder on any bytes: a bitmap or PlatformError; libjpeg must never end the
// process or leave a pixel with a top byte. The header read, the full decode (turned upright
// by the EXIF segment) and the reduced decode of the same bytes agree on the size.
#include <algorithm>
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/forms/PlatformError.h"
#include "platform/pictures/ExifOrientation.h"
#include "platform/pictures/JpegCodec.h"

namespace {

void checkPixels(const platform::Bitmap& bitmap) {
    FUZZ_CHECK(bitmap.width() > 0 && bitmap.height() > 0);
    for (const platform::Pixel pixel : bitmap.pixels()) FUZZ_CHECK(pixel >> 24 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    platform::JpegHeader header;
    try {
        header = platform::readJpegHeader(bytes);
    } catch (const platform::PlatformError&) {
        return 0;
    }
    FUZZ_CHECK(header.orientation >= 1 && header.orientation <= 8);
    const bool turned = platform::orientationSwapsSides(header.orientation);
    const int width = turned ? header.height : header.width;
    const int height = turned ? header.width : header.height;
    try {
        const platform::Bitmap bitmap = platform::decodeJpegUpright(bytes);
        checkPixels(bitmap);
        FUZZ_CHECK(bitmap.width() == width && bitmap.height() == height);
    } catch (const platform::PlatformError&) {
    }
    // A sixteenth of each side: the smallest scale of libjpeg, then averaging.
    const int reducedWidth = std::max(1, width / 16), reducedHeight = std::max(1, height / 16);
    try {
        const platform::Bitmap reduced =
            platform::decodeJpegReduced(bytes, reducedWidth, reducedHeight);
        checkPixels(reduced);
        FUZZ_CHECK(reduced.width() == reducedWidth && reduced.height() == reducedHeight);
    } catch (const platform::PlatformError&) {
    }
    return 0;
}

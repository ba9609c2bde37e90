// The JPEG decoder on any bytes: a bitmap or PlatformError; libjpeg must never end the
// process or leave a pixel with a top byte.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/JpegCodec.h"
#include "platform/PlatformError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Bitmap bitmap;
    try {
        bitmap = platform::decodeJpeg(std::span(data, size));
    } catch (const platform::PlatformError&) {
        return 0;
    }
    FUZZ_CHECK(bitmap.width() > 0 && bitmap.height() > 0);
    for (const platform::Pixel pixel : bitmap.pixels()) FUZZ_CHECK(pixel >> 24 == 0);
    return 0;
}

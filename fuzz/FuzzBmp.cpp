// The BMP decoder on any bytes: a bitmap or PlatformError, nothing else. Whatever it accepts
// must survive the program's own 32-bit and 24-bit forms unchanged.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "platform/forms/PlatformError.h"
#include "platform/pictures/BmpCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::Bitmap bitmap;
    try {
        bitmap = platform::decodeBmp(std::span(data, size));
    } catch (const platform::PlatformError&) {
        return 0;
    }
    FUZZ_CHECK(bitmap.width() > 0 && bitmap.height() > 0);
    for (const platform::Pixel pixel : bitmap.pixels()) FUZZ_CHECK(pixel >> 24 == 0);
    FUZZ_CHECK(platform::decodeBmp(platform::encodeBmp32(bitmap)) == bitmap);
    FUZZ_CHECK(platform::decodeBmp(platform::encodeBmp24(bitmap)) == bitmap);
    return 0;
}

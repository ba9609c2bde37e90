// The BMP decoder on any bytes: a bitmap or PlatformError, nothing else. Whatever it accepts
// must survive the program's own 32-bit and 24-bit forms unchanged, and read as a picture file
// the player opens (alpha over white) it must come out the same size, every pixel written.
#include <cstdint>
#include <span>

#include "FuzzCheck.h"
#include "PlausibleSize.h"
#include "platform/forms/PlatformError.h"
#include "platform/pictures/BmpCodec.h"

namespace {

// Only 16- and 32-bit pixels of BI_BITFIELDS or BI_ALPHABITFIELDS may carry alpha.
bool mayCarryAlpha(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 34) return false;
    const unsigned bits = bytes[28] | unsigned(bytes[29]) << 8;
    const unsigned compression = bytes[30] | unsigned(bytes[31]) << 8 | unsigned(bytes[32]) << 16 |
                                 unsigned(bytes[33]) << 24;
    return (bits == 16 || bits == 32) && (compression == 3 || compression == 6);
}

// Memory is filled with 0xBE when it is handed out (see run.sh): a pixel no code wrote keeps a
// top byte.
void checkEveryPixelWritten(const platform::Bitmap& bitmap) {
    for (const platform::Pixel pixel : bitmap.pixels()) FUZZ_CHECK(pixel >> 24 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (!plausibleBmp(bytes, size)) return 0;
    platform::Bitmap bitmap;
    try {
        bitmap = platform::decodeBmp(bytes);
    } catch (const platform::PlatformError&) {
        return 0;
    }
    FUZZ_CHECK(bitmap.width() > 0 && bitmap.height() > 0);
    checkEveryPixelWritten(bitmap);
    if (mayCarryAlpha(bytes)) {
        const platform::Bitmap opened = platform::decodeBmp(bytes, platform::BmpAlpha::OverWhite);
        FUZZ_CHECK(opened.width() == bitmap.width() && opened.height() == bitmap.height());
        checkEveryPixelWritten(opened);
    }
    FUZZ_CHECK(platform::decodeBmp(platform::encodeBmp32(bitmap)) == bitmap);
    FUZZ_CHECK(platform::decodeBmp(platform::encodeBmp24(bitmap)) == bitmap);
    return 0;
}

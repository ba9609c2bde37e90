#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

// A few bytes of run-length codes may claim a picture of many megapixels, and the decoder
// fills it all, as the sanitizer fills every new block: a target that spends its time filling
// memory finds little. So the targets decode only the BMPs their input could plausibly
// describe: at most 16 pixels a byte, twice what the densest rows (1 bit a pixel) hold, or a
// picture of run-length codes compressed sixteenfold. The decoder's paths are the same at any
// size; the game's own limits (checkBitmapSize) are tested apart.
inline constexpr std::int64_t kPlausiblePixelsPerByte = 16;

// The pixels the header of the BMP at the start of `bmp` claims, from its fields alone (0 when
// they are not there): width times height, in the core header's 16 bits or the others' 32.
inline std::int64_t claimedBmpPixels(std::span<const std::uint8_t> bmp) {
    if (bmp.size() < 26 || bmp[0] != 'B' || bmp[1] != 'M') return 0;
    const auto u16 = [&](std::size_t at) { return std::int64_t(bmp[at] | bmp[at + 1] << 8); };
    const auto i32 = [&](std::size_t at) {
        return std::int64_t(
            std::int32_t(std::uint32_t(u16(at)) | std::uint32_t(u16(at + 2)) << 16));
    };
    if (u16(14) == 12 && u16(16) == 0) return u16(18) * u16(20);
    return std::abs(i32(18)) * std::abs(i32(22));
}

// Whether the BMP at the start of `bmp` claims no more pixels than an input of `inputSize`
// bytes plausibly describes.
inline bool plausibleBmp(std::span<const std::uint8_t> bmp, std::size_t inputSize) {
    return claimedBmpPixels(bmp) <=
           kPlausiblePixelsPerByte * std::max<std::int64_t>(1, std::int64_t(inputSize));
}

// The same for every bitmap an image record may hold: a picture of the class "TBitmap" is the
// class name, the image's size in 4 bytes, then the BMP. The name is compared a byte at a
// time, as the fuzzer traces every memcmp.
inline bool plausibleBitmapsInRecord(std::span<const std::uint8_t> record) {
    static constexpr char kClass[] = "TBitmap";
    constexpr std::size_t kName = sizeof kClass - 1;
    const auto named = [&](std::size_t at) {
        for (std::size_t k = 0; k < kName; ++k)
            if (record[at + k] != std::uint8_t(kClass[k])) return false;
        return true;
    };
    for (std::size_t at = 0; at + kName + 4 <= record.size(); ++at)
        if (named(at) && !plausibleBmp(record.subspan(at + kName + 4), record.size())) return false;
    return true;
}

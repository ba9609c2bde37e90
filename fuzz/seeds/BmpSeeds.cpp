// BMP seeds: each variant the decoder knows, written byte by byte, and the two forms the game
// writes itself.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Seeds.h"
#include "platform/pictures/BmpCodec.h"
#include "testkit/BmpFile.h"

namespace seeds {

namespace {

struct Variant {
    const char* name;
    int width;
    int height;  // negative: top-down
    int bits;
    std::uint32_t headerSize;  // 12 for the core header
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;  // red, green, blue (and alpha) for BI_BITFIELDS
    std::uint32_t colorsUsed;
};

// The variant with a colour table and rows of a pattern; palette indices stay below the
// number of colours.
Bytes makeBmp(const Variant& v) {
    testkit::BmpFile file{.headerSize = v.headerSize,
                          .width = v.width,
                          .height = v.height,
                          .bits = v.bits,
                          .compression = v.compression,
                          .masks = v.masks,
                          .colorsUsed = v.colorsUsed};
    const std::uint32_t colors = v.bits > 8 ? 0 : (v.colorsUsed ? v.colorsUsed : 1u << v.bits);
    for (std::uint32_t i = 0; i < colors; ++i)
        file.palette.push_back(platform::Pixel(std::uint8_t(255 - i * 13)) << 16 |
                               platform::Pixel(std::uint8_t(i * 91)) << 8 | std::uint8_t(i * 37));
    // The pattern runs through the rows in the order of the file.
    const int rows = v.height < 0 ? -v.height : v.height;
    std::uint32_t state = 1;
    for (int y = 0; y < rows; ++y) {
        Bytes row(file.stride());
        for (std::uint8_t& out : row) {
            state = state * 1103515245u + 12345u;
            std::uint8_t byte = std::uint8_t(state >> 16);
            // Every index of an indexed row names a colour of the table.
            if (v.bits <= 8) {
                const unsigned perByte = 8u / unsigned(v.bits);
                std::uint8_t packed = 0;
                for (unsigned k = 0; k < perByte; ++k)
                    packed = std::uint8_t(packed << v.bits | ((byte >> k) % colors));
                byte = packed;
            }
            out = byte;
        }
        file.rows.push_back(std::move(row));
    }
    // The file's rows are given top row first.
    if (v.height > 0) std::reverse(file.rows.begin(), file.rows.end());
    return file.build();
}

}  // namespace

void writeBmpSeeds(const std::filesystem::path& folder) {
    const Variant variants[] = {
        {"bits1.bmp", 13, 5, 1, 40, 0, {}, 0},
        {"bits4.bmp", 7, 3, 4, 40, 0, {}, 0},
        {"bits4-few-colours.bmp", 7, 3, 4, 40, 0, {}, 5},
        {"bits8.bmp", 9, 4, 8, 40, 0, {}, 0},
        {"bits8-top-down.bmp", 9, -4, 8, 40, 0, {}, 0},
        {"bits8-core.bmp", 9, 4, 8, 12, 0, {}, 0},
        {"bits16-rgb555.bmp", 5, 3, 16, 40, 0, {}, 0},
        {"bits16-565.bmp", 5, 3, 16, 40, 3, {0xF800, 0x07E0, 0x001F}, 0},
        {"bits24.bmp", 6, 3, 24, 40, 0, {}, 0},
        {"bits24-top-down.bmp", 6, -3, 24, 40, 0, {}, 0},
        {"bits24-v5.bmp", 6, 3, 24, 124, 0, {}, 0},
        {"bits24-core.bmp", 6, 3, 24, 12, 0, {}, 0},
        {"bits32.bmp", 4, 3, 32, 40, 0, {}, 0},
        {"bits32-v4-bitfields.bmp", 4, 3, 32, 108, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0},
        {"bits32-bitfields.bmp", 4, 3, 32, 40, 3, {0xFF0000, 0xFF00, 0xFF}, 0},
        {"bits32-alpha-bitfields.bmp", 4, 3, 32, 40, 6, {0x3FF00000, 0xFFC00, 0x3FF, 0}, 0},
        {"bits16-v3-bitfields.bmp", 5, -2, 16, 56, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}, 0},
    };
    for (const Variant& v : variants) writeWithDamage(folder, v.name, makeBmp(v));

    // Run-length codes of every kind (runs, as they are, end of line, move, end of bitmap) in
    // place of the rows of an 8- and a 4-bit file.
    const auto runLength = [](const Variant& v, std::uint32_t compression, const Bytes& codes) {
        Bytes b = makeBmp(v);
        const std::size_t pixelsAt = b[10] | std::size_t(b[11]) << 8;
        b.resize(pixelsAt);
        b.insert(b.end(), codes.begin(), codes.end());
        testkit::put32(b, 30, compression);
        testkit::put32(b, 34, std::uint32_t(codes.size()));
        return b;
    };
    writeWithDamage(folder, "rle8.bmp",
                    runLength({"", 9, 4, 8, 40, 0, {}, 0}, 1,
                              {3, 7, 0, 4, 1, 2, 3, 4, 2, 9, 0, 0, 9, 1, 0, 2, 2, 1, 4, 5, 0, 1}));
    writeWithDamage(
        folder, "rle4.bmp",
        runLength({"", 7, 3, 4, 40, 0, {}, 0}, 2,
                  {7, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 1, 1, 3, 0xAB, 0, 1}));

    // The forms the game writes: 32 bits for pieces, 24 bits for the picture in a saved game.
    platform::Bitmap picture(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            picture.setPixel(x, y, platform::Pixel(x * 0x240000 + y * 0x3100 + 7));
    writeWithDamage(folder, "piece32.bmp", platform::encodeBmp32(picture));
    writeWithDamage(folder, "picture24.bmp", platform::encodeBmp24(picture));
}

}  // namespace seeds

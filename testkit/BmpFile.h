#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/forms/Bitmap.h"

namespace testkit {

using Bytes = std::vector<std::uint8_t>;

// Little-endian stores into bytes already there.
void put16(Bytes& bytes, std::size_t at, std::uint32_t value);
void put32(Bytes& bytes, std::size_t at, std::uint32_t value);

// A BMP file written byte by byte, in any of the forms the decoder knows: the file header, the
// information header, the channel masks (inside a header of 52 bytes or more, after a shorter
// one), the colour table and the rows. Rows are given top row first, each at most a stride
// long (the rest of the stride is zeros), and land in the file in the order that the sign of
// the height says.
struct BmpFile {
    std::uint32_t headerSize = 40;  // 12 (core), 40, 56 (version 3), 108 (version 4), 124 (v5)
    int width = 0;
    int height = 0;  // negative for top-down
    int bits = 24;
    std::uint32_t compression = 0;  // 0 BI_RGB, 1 BI_RLE8, 2 BI_RLE4, 3 BI_BITFIELDS, 6 (alpha)
    std::vector<std::uint32_t> masks = {};  // red, green, blue (and alpha) for the bitfields
    std::vector<platform::Pixel> palette = {};
    std::uint32_t colorsUsed = 0;  // biClrUsed; 0 for a full table
    std::vector<Bytes> rows = {};
    Bytes codes = {};  // for BI_RLE8 and BI_RLE4: the pixel data as it is, in place of rows

    // The bytes of one row in the file: width * bits rounded up to whole 32-bit words.
    std::size_t stride() const;
    Bytes build() const;
};

}  // namespace testkit

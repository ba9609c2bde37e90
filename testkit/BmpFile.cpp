/*
 * Builds BMP test files byte by byte. The buffer is sized from the header, the masks, the colour
 * table and the pixel data, and it starts zero-filled. Each field is then stored little-endian at
 * its fixed offset.
 */
#include "testkit/BmpFile.h"

#include <algorithm>

namespace testkit {

void put16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = std::uint8_t(value);
    bytes[at + 1] = std::uint8_t(value >> 8);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    put16(bytes, at, value);
    put16(bytes, at + 2, value >> 16);
}

std::size_t BmpFile::stride() const {
    // Rounds the row up to whole 32-bit words: a width of 5 at 24 bits is 120 bits, and (120 + 31)
    // / 32 = 4 words, which is 16 bytes.
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

Bytes BmpFile::build() const {
    constexpr std::size_t kInfoHeaderEnd = 14 + 40;
    const bool core = headerSize == 12;
    // Masks take extra bytes after the header only for a 40-byte header; a larger header already
    // spans offset 54, where the mask loop below writes them in either case.
    const bool masksAfterHeader = !masks.empty() && headerSize == 40;
    // Core headers use 3-byte colour entries, the others 4, with the fourth byte left zero.
    const std::size_t entry = core ? 3 : 4;
    const std::size_t tableAt = 14 + headerSize + (masksAfterHeader ? 4 * masks.size() : 0);
    const std::size_t pixelsAt = tableAt + palette.size() * entry;
    const std::size_t rowBytes = stride();
    // Because the buffer is zeroed, stride padding and any header fields not set below stay zero.
    Bytes b(pixelsAt + rowBytes * rows.size() + codes.size());
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, std::uint32_t(b.size()));
    put32(b, 10, std::uint32_t(pixelsAt));
    put32(b, 14, headerSize);
    if (core) {
        put16(b, 18, std::uint32_t(width));
        put16(b, 20, std::uint32_t(height));
        put16(b, 22, 1);
        put16(b, 24, std::uint32_t(bits));
    } else {
        put32(b, 18, std::uint32_t(width));
        put32(b, 22, std::uint32_t(height));
        put16(b, 26, 1);
        put16(b, 28, std::uint32_t(bits));
        put32(b, 30, compression);
        put32(b, 34, std::uint32_t(rowBytes * rows.size() + codes.size()));
        put32(b, 46, colorsUsed);
    }
    for (std::size_t i = 0; i < masks.size(); ++i) put32(b, kInfoHeaderEnd + 4 * i, masks[i]);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        b[tableAt + i * entry] = std::uint8_t(palette[i]);
        b[tableAt + i * entry + 1] = std::uint8_t(palette[i] >> 8);
        b[tableAt + i * entry + 2] = std::uint8_t(palette[i] >> 16);
    }
    std::copy(codes.begin(), codes.end(), b.begin() + std::ptrdiff_t(pixelsAt));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // A positive height means bottom-up storage: with 3 rows, given row 0 lands at file row 2.
        const std::size_t fileRow = height < 0 ? r : rows.size() - 1 - r;
        std::copy(rows[r].begin(), rows[r].end(),
                  b.begin() + std::ptrdiff_t(pixelsAt + fileRow * rowBytes));
    }
    return b;
}

}  // namespace testkit

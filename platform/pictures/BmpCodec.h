#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/forms/Geometry.h"

namespace platform {

// Decodes a complete BMP file image (file header, information header, colour table, rows):
// 1, 4, 8, 16, 24 and 32 bits per pixel, bottom-up and top-down, BI_RGB and BI_BITFIELDS, and
// the run-length codes BI_RLE8 and BI_RLE4.
// Throws PlatformError(kBitmapNotValid) for anything else, damaged or cut short, and the size
// error of checkBitmapSize for a picture too large to hold. Every header field is checked
// against the bytes there before anything is allocated from it.
// An alpha mask the header names (BI_BITFIELDS with a header of 56 bytes or more, or
// BI_ALPHABITFIELDS) is ignored, as a picture record of a saved game is read, unless `alpha`
// asks for the pixels to be composed over white by it: a picture file the player opens. Alpha
// that is 0 in every pixel is ignored either way.
enum class BmpAlpha { Ignored, OverWhite };
Bitmap decodeBmp(std::span<const std::uint8_t> bytes, BmpAlpha alpha = BmpAlpha::Ignored);

// A BMP image a saved game holds, in a form its rows can be read straight from the file:
// BI_RGB, the 54-byte header and the rows right after it, nothing after them, and 32 bits per
// pixel (the pieces: the rows are the bitmap's pixels as they lie in memory, save their order
// and the unused fourth byte) or 24 (the picture).
struct PlainBmp {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 32;
    // The bytes of a file row, padding included.
    std::size_t stride() const { return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4; }
};
// The layout of `image`, a BMP image of `imageSize` bytes whose first kBmpHeaderSize bytes are
// `header`, when it is of that form and decodeBmp would take it; nothing for any other image.
std::optional<PlainBmp> plainBmp(std::span<const std::uint8_t> header, std::size_t imageSize);
// Turns the pixels of `bitmap`, holding the rows of a 32-bit such image as they stand, into
// what decodeBmp gives for the image.
void finishBmp32Rows(Bitmap& bitmap, bool topDown);
// Decodes the whole file rows in `rows` of a 24-bit such image into `bitmap`, of its size, the
// first of them being file row `firstRow`: as decodeBmp does, a part at a time.
void decodeBmp24Rows(std::span<const std::uint8_t> rows, int firstRow, Bitmap& bitmap,
                     bool topDown);

// The size of a BMP file image from its headers, checked as decodeBmp checks them, without
// decoding the pixels.
Size readBmpSize(std::span<const std::uint8_t> bytes);

// The form pieces travel in: 32 bits per pixel, the 54-byte header, no colour table, rows
// bottom first with no padding, each pixel blue, green, red, 0.
std::vector<std::uint8_t> encodeBmp32(const Bitmap& bitmap);

// 24 bits per pixel, the 54-byte header, rows bottom first padded to 4 bytes: the smaller
// form, for the source picture.
std::vector<std::uint8_t> encodeBmp24(const Bitmap& bitmap);

inline constexpr std::size_t kBmpHeaderSize = 54;

// The same two forms written a part at a time, for a writer that streams them without a copy
// of the whole image: `bits` is 32 or 24. The image is the header followed by the file rows,
// the bottom row of the bitmap first.
std::size_t bmpRowSize(const Bitmap& bitmap, int bits);
std::size_t bmpImageSize(const Bitmap& bitmap, int bits);
// The 54 bytes of the header at `out`.
void writeBmpHeader(const Bitmap& bitmap, int bits, std::uint8_t* out);
// File rows first .. first + count - 1, padding included, at `out`.
void writeBmpRows(const Bitmap& bitmap, int bits, int first, int count, std::uint8_t* out);

}  // namespace platform

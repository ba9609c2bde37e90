#pragma once

#include <cstdint>
#include <span>

#include "platform/forms/Bitmap.h"

namespace platform {

// What a JPEG's header says: its stored size and the EXIF orientation of its pixels (1 to 8).
struct JpegHeader {
    int width = 0;
    int height = 0;
    int orientation = 1;
};

// Reads the header and the EXIF segment only. Throws PlatformError for a damaged file.
JpegHeader readJpegHeader(std::span<const std::uint8_t> bytes);

// Decodes a JPEG at full size with libjpeg (greyscale, colour and CMYK), its pixels as they are
// stored, as a picture record of a saved game holds them. Throws PlatformError for a damaged or
// truncated file and PictureTooLarge for one too large to hold; never ends the process.
Bitmap decodeJpeg(std::span<const std::uint8_t> bytes);

// The same, turned and mirrored upright by the file's EXIF orientation: a picture file opened
// by the player.
Bitmap decodeJpegUpright(std::span<const std::uint8_t> bytes);

// Decodes a JPEG reduced to exactly width x height as the player sees it (upright): libjpeg
// decodes at the smallest scale M/8 whose output still covers that size, and the rows are area
// averaged down as they come, so the full-size picture is never held. Reads any JPEG libjpeg
// reads (up to 65500 a side).
Bitmap decodeJpegReduced(std::span<const std::uint8_t> bytes, int width, int height);

// The M of the scale M/8 at which decodeJpegReduced decodes a picture stored width x height to
// reduce it to targetWidth x targetHeight (stored orientation): the smallest whose output is
// still at least the target, 8 when none is.
int jpegScaleFor(int width, int height, int targetWidth, int targetHeight);

}  // namespace platform

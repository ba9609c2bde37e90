#pragma once

#include <cstdint>
#include <span>

namespace platform {

// The EXIF orientation tag (0x0112) of a JPEG's APP1 segment, given the segment's data after its
// length: "Exif\0\0", then a TIFF header and the first image directory. 1 to 8; 1 (upright)
// when the segment is no EXIF, is damaged, or the tag is missing or out of range. Reads nothing
// outside the span and looks at no more than the first directory's entries.
int readExifOrientation(std::span<const std::uint8_t> app1);

// The same tag in EXIF data as a PNG's eXIf chunk and a WebP's EXIF chunk hold it: the TIFF
// header first, or, as some writers put it, "Exif\0\0" and then the header.
int readEmbeddedExifOrientation(std::span<const std::uint8_t> exif);

// The same tag in EXIF's TIFF data alone, from its header ("II*\0" or "MM\0*") on.
int readTiffOrientation(std::span<const std::uint8_t> tiff);

// Orientations 5 to 8 turn the picture a quarter turn: its width and height swap.
inline bool orientationSwapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

}  // namespace platform

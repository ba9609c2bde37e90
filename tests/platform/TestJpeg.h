// JPEG files for the tests, made by libjpeg's own compressor.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace testing_support {

// Compresses interleaved samples, row after row: full-resolution colour (no subsampling) and
// high quality, so flat 8 x 8 blocks come back within a few levels. Without the Adobe marker a
// CMYK file holds plain inks.
std::vector<std::uint8_t> compressJpeg(int width, int height, J_COLOR_SPACE space, int components,
                                       const std::vector<std::uint8_t>& samples,
                                       bool adobeMarker = true, bool progressive = false);

// Where the baseline frame header (FF C0, length, precision, height, width) starts; the
// file's size when there is none.
std::size_t baselineFrameAt(const std::vector<std::uint8_t>& jpeg);

// The data of an APP1 EXIF segment (after its length) whose first directory holds one entry:
// the orientation tag, a SHORT of this value, in the byte order asked for.
std::vector<std::uint8_t> exifOrientationData(int orientation, bool bigEndian);

// The JPEG with an APP1 segment of this data put right after its start-of-image marker.
std::vector<std::uint8_t> withApp1(const std::vector<std::uint8_t>& jpeg,
                                   const std::vector<std::uint8_t>& data);

}  // namespace testing_support

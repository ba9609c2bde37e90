#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace testkit {

// How libjpeg's compressor is to write a file; what is not said is libjpeg's default.
struct JpegOptions {
    int width = 16;
    int height = 16;
    J_COLOR_SPACE input = JCS_RGB;  // the samples given
    int components = 3;
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's choice for the input
    int quality = 80;
    bool fullColour = false;  // no subsampling
    // The Adobe marker; without it a CMYK file holds plain inks. Unset: libjpeg's choice.
    std::optional<bool> adobeMarker = std::nullopt;
    std::string comment = "";             // a COM marker when not empty
    std::vector<std::uint8_t> app1 = {};  // the data of an APP1 segment after it, if any
    // Last word on the compressor's settings, before it starts.
    std::function<void(jpeg_compress_struct&)> tune = nullptr;
};

// A JPEG file of interleaved samples, row after row, from libjpeg's own compressor.
std::vector<std::uint8_t> compressJpeg(const JpegOptions& options,
                                       const std::vector<std::uint8_t>& samples);

// The tests' form: full-resolution colour (no subsampling) and high quality, so flat 8 x 8
// blocks come back within a few levels. Without the Adobe marker a CMYK file holds plain inks.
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

}  // namespace testkit

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/forms/Stream.h"

namespace platform {

// The chunks of PNG and WebP files, read without their pixel data.

// What a PNG file's chunks before its pixels say.
struct PngHeader {
    // As the IHDR chunk gives them, up to 2^31 - 1.
    std::int64_t width = 0;
    std::int64_t height = 0;
    int bitDepth = 0;
    // 0 grey, 2 colour, 3 palette, 4 grey and alpha, 6 colour and alpha.
    int colourType = 0;
    // The tRNS chunk: where it starts in the file and its length whole (length, type, data and
    // checksum), and its data: for grey and colour pictures, the one colour that is
    // transparent, a 16-bit sample for each channel.
    std::int64_t transparencyAt = -1;
    std::int64_t transparencySize = 0;
    std::vector<std::uint8_t> transparency;
    // The EXIF orientation of the eXIf chunk (1 to 8); 1 when there is none.
    int orientation = 1;
};

// Reads the signature, the IHDR chunk and the chunks up to the first IDAT, seeking past the
// data of the others. Nothing when the file does not open with the signature and a whole IHDR;
// a chunk cut short or with a length past the end ends the reading there.
std::optional<PngHeader> readPngHeader(Stream& file);

// The orientation of readPngHeader; 1 for a file that is no PNG.
int readPngOrientation(Stream& file);

// The EXIF orientation (1 to 8) of a WebP file's EXIF chunk, read without its pixel data: the
// RIFF chunks are walked from their headers. 1 when the file has no such chunk, is no WebP, or
// is cut short before it.
int readWebpOrientation(Stream& file);

}  // namespace platform

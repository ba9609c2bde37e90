#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Bitmap.h"

namespace platform {

enum class PictureFormat { Unknown, Bmp, Jpeg };

// Tells the format from the file's first bytes ("BM", or FF D8 FF), never from its name.
PictureFormat detectPictureFormat(std::span<const std::uint8_t> bytes);

// Reads and decodes a BMP or JPEG picture file. Throws PlatformError when the file cannot be
// read, is of another kind, or is damaged.
Bitmap loadPicture(const std::string& path);

}  // namespace platform

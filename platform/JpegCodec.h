#pragma once

#include <cstdint>
#include <span>

#include "platform/Bitmap.h"

namespace platform {

// Decodes a JPEG at full size with libjpeg (greyscale, colour and CMYK). Throws PlatformError
// for a damaged or truncated file or one too large to hold; never ends the process.
Bitmap decodeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace platform

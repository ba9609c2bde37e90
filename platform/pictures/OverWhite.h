#pragma once

#include <cstdint>

#include "platform/forms/Bitmap.h"

namespace platform {

// A colour of straight (not premultiplied) alpha composed over white, rounded to nearest:
// c * a / 255 + 255 * (255 - a) / 255.
inline std::uint8_t overWhite(unsigned colour, unsigned alpha) {
    return std::uint8_t((colour * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

inline Pixel overWhite(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    if (alpha == 255) return Pixel(red << 16 | green << 8 | blue);
    return Pixel(overWhite(red, alpha) << 16 | overWhite(green, alpha) << 8 |
                 overWhite(blue, alpha));
}

}  // namespace platform

#pragma once

#include <cstdint>

#include "platform/forms/Bitmap.h"

// A colour of straight (not premultiplied) alpha composed over white, rounded to nearest:
// c * a / 255 + 255 * (255 - a) / 255.
inline std::uint8_t overWhite(unsigned colour, unsigned alpha) {
    return std::uint8_t((colour * alpha + 255u * (255u - alpha) + 127u) / 255u);
}

inline platform::Pixel overWhite(unsigned red, unsigned green, unsigned blue, unsigned alpha) {
    if (alpha == 255) return platform::Pixel(red << 16 | green << 8 | blue);
    return platform::Pixel(overWhite(red, alpha) << 16 | overWhite(green, alpha) << 8 |
                           overWhite(blue, alpha));
}

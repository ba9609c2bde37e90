/*
 * Copies a square piece picture between a bitmap and a flat buffer whose rows run bottom up, so
 * shading can work in stored order and write its result back. Load and store flip rows the same
 * way (y = side - 1 - r), and a buffer that is already large enough is reused.
 */
#include "engine/PixelTransfer.h"

#include <algorithm>
#include <cstddef>

void LoadStoredPixels(const platform::Bitmap& bitmap, int side,
                      std::vector<platform::Pixel>& buffer) {
    if (side <= 0) return;
    const std::size_t n = std::size_t(side) * std::size_t(side);
    if (buffer.size() < n) buffer.resize(n);
    // A bitmap of exactly side x side copies whole rows; any other size goes pixel by pixel.
    const bool exact = bitmap.width() == side && bitmap.height() == side;
    for (int r = 0; r < side; ++r) {
        platform::Pixel* out = buffer.data() + std::size_t(r) * side;
        const int y = side - 1 - r;
        if (exact) {
            std::ranges::copy(bitmap.row(y), out);
        } else {
            for (int x = 0; x < side; ++x) out[x] = bitmap.pixel(x, y);
        }
    }
}

void StoreStoredPixels(const std::vector<platform::Pixel>& buffer, int side,
                       platform::ImageControl& image) {
    if (side <= 0) return;
    platform::Bitmap& bitmap = image.editPicture();
    if (bitmap.width() != side || bitmap.height() != side) bitmap = platform::Bitmap(side, side);
    for (int r = 0; r < side; ++r) {
        const platform::Pixel* in = buffer.data() + std::size_t(r) * side;
        std::copy(in, in + side, bitmap.row(side - 1 - r).begin());
    }
}

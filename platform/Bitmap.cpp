/*
 * Checks picture sizes and carries out the pixel-level Bitmap operations: a fill clipped to the
 * bitmap and a copy that stretches by pixel replication. Each constructor checks the size before
 * it allocates.
 */
#include "platform/Bitmap.h"

#include <algorithm>

#include "platform/PlatformError.h"

namespace platform {

void checkBitmapSize(std::int64_t width, std::int64_t height) {
    // Each side is checked first and the product is taken in 64 bits, so 32768 x 32768 gives 2^30
    // and is refused without overflow.
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        throw PictureTooLarge("Картинка слишком велика: игра принимает картинки не больше 64 "
                              "мегапикселей и не больше 32768 точек в ширину и в высоту.");
}

Bitmap::Bitmap(int width, int height, Pixel fill) : width_(width), height_(height) {
    checkBitmapSize(width, height);
    pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

void Bitmap::fillRect(Rect r, Pixel p) {
    const int left = std::max(r.left, 0), right = std::min(r.right, width_);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height_);
    // An empty clipped width returns early; an empty height simply runs no rows.
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::fill(pixels_.begin() + index(left, y), pixels_.begin() + index(right, y), p);
}

void Bitmap::copyRect(Rect dest, const Bitmap& src, Rect source) {
    const int dw = dest.width(), dh = dest.height();
    const int sw = source.width(), sh = source.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Destination pixel (i, j) of the rectangle shows source pixel (i * sw / dw, j * sh / dh).
    std::vector<int> sourceX(dw);
    // Source columns are worked out once for all rows: with dw 4 and sw 2 they are 0, 0, 1, 1 past
    // source.left.
    for (int i = 0; i < dw; ++i) sourceX[i] = source.left + int(std::int64_t(i) * sw / dw);
    for (int j = 0; j < dh; ++j) {
        const int y = dest.top + j;
        // Negative rows wrap to large unsigned values, so this one compare clips both edges.
        if (unsigned(y) >= unsigned(height_)) continue;
        const int sy = source.top + int(std::int64_t(j) * sh / dh);
        for (int i = 0; i < dw; ++i) {
            const int x = dest.left + i;
            if (unsigned(x) < unsigned(width_)) pixels_[index(x, y)] = src.pixel(sourceX[i], sy);
        }
    }
}

}  // namespace platform

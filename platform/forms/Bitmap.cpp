#include "platform/forms/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/forms/PlatformError.h"

namespace platform {

void checkBitmapSize(std::int64_t width, std::int64_t height) {
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        width * height > kMaxBitmapPixels)
        throw PictureTooLarge(kPictureTooLargeReason);
}

Bitmap::Bitmap(int width, int height, Pixel fill) : width_(width), height_(height) {
    checkBitmapSize(width, height);
    pixels_.assign(std::size_t(width) * std::size_t(height), fill);
}

Bitmap::Bitmap(int width, int height, LeaveUnfilled) : width_(width), height_(height) {
    checkBitmapSize(width, height);
    pixels_.resize(std::size_t(width) * std::size_t(height));
}

void Bitmap::reset(int width, int height, Pixel fill) {
    reset(width, height, kUnfilled);
    std::fill(pixels_.begin(), pixels_.end(), fill);
}

void Bitmap::reset(int width, int height, LeaveUnfilled) {
    checkBitmapSize(width, height);
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // Memory far larger than needed is let go rather than kept.
    if (pixels_.capacity() / 2 > count) pixels_ = {};
    pixels_.resize(count);
    width_ = width;
    height_ = height;
}

void Bitmap::fillRect(Rect r, Pixel p) {
    const int left = std::max(r.left, 0), right = std::min(r.right, width_);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height_);
    if (left >= right) return;
    for (int y = top; y < bottom; ++y)
        std::fill(pixels_.begin() + index(left, y), pixels_.begin() + index(right, y), p);
}

void Bitmap::copyRect(Rect dest, const Bitmap& src, Rect source) {
    const int dw = dest.width(), dh = dest.height();
    const int sw = source.width(), sh = source.height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Destination pixel (i, j) of the rectangle shows source pixel (i * sw / dw, j * sh / dh).
    const auto sourceX = [&](int i) { return source.left + int(std::int64_t(i) * sw / dw); };
    const auto inSource = [&](int x) { return unsigned(x) < unsigned(src.width_); };
    // The columns of the rectangle that lie in this bitmap.
    const int first = std::max(0, -dest.left);
    const int last = int(std::min<std::int64_t>(dw, std::int64_t(width_) - dest.left));
    if (first >= last) return;

    // The columns fall into runs that show consecutive source columns, or lie beyond the
    // source and show white; every row is then copied a run at a time. A copy at the same
    // size is one run, a stretch by one pixel two.
    struct Run {
        int from;  // destination x
        int length;
        int sourceX;  // -1: white
    };
    std::vector<Run> runs;
    for (int i = first; i < last;) {
        const int x = sourceX(i);
        int j = i + 1;
        if (inSource(x)) {
            while (j < last && sourceX(j) == x + (j - i) && inSource(x + (j - i))) ++j;
        } else {
            while (j < last && !inSource(sourceX(j))) ++j;
        }
        runs.push_back({dest.left + i, j - i, inSource(x) ? x : -1});
        i = j;
    }
    for (int j = 0; j < dh; ++j) {
        const int y = dest.top + j;
        if (unsigned(y) >= unsigned(height_)) continue;
        const int sy = source.top + int(std::int64_t(j) * sh / dh);
        Pixel* out = pixels_.data() + index(0, y);
        if (unsigned(sy) >= unsigned(src.height_)) {
            std::fill(out + dest.left + first, out + dest.left + last, kWhite);
            continue;
        }
        const Pixel* in = src.pixels_.data() + src.index(0, sy);
        for (const Run& run : runs) {
            if (run.sourceX < 0)
                std::fill_n(out + run.from, run.length, kWhite);
            else if (&src == this)
                // Within one bitmap a pixel may be read after it has been written, as the
                // pixel-by-pixel copy does.
                for (int k = 0; k < run.length; ++k) out[run.from + k] = in[run.sourceX + k];
            else
                std::copy_n(in + run.sourceX, run.length, out + run.from);
        }
    }
}

}  // namespace platform

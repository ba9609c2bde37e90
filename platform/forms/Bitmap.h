#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/forms/Geometry.h"
#include "platform/system/LargeMemory.h"

namespace platform {

// A pixel as 0x00RRGGBB; the top byte is always 0.
using Pixel = std::uint32_t;
inline constexpr Pixel kWhite = 0xFFFFFF;

// The largest picture the program holds: 64 megapixels (256 MiB of pixels), with no side over
// 32768. Decoders refuse anything larger before allocating for it.
inline constexpr std::int64_t kMaxBitmapPixels = 64LL * 1024 * 1024;
inline constexpr int kMaxBitmapSide = 32768;

// Asks for a bitmap whose pixels are left as they are, for a decoder that writes every one.
struct LeaveUnfilled {};
inline constexpr LeaveUnfilled kUnfilled{};

// A 32-bit bitmap with the canvas operations the game needs. Row 0 is the top row.
class Bitmap {
public:
    Bitmap() = default;
    // Throws PlatformError when the size is negative or beyond the limits above.
    Bitmap(int width, int height, Pixel fill = kWhite);
    // The same, with pixels of no defined value until they are written.
    Bitmap(int width, int height, LeaveUnfilled);

    // Gives the bitmap a new size and fills it, keeping its memory when that is large enough.
    void reset(int width, int height, Pixel fill);
    // The same, leaving the pixels as they are until they are written.
    void reset(int width, int height, LeaveUnfilled);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // Reads outside the bitmap give white; writes outside it are dropped (the canvas clips).
    Pixel pixel(int x, int y) const { return contains(x, y) ? pixels_[index(x, y)] : kWhite; }
    void setPixel(int x, int y, Pixel p) {
        if (contains(x, y)) pixels_[index(x, y)] = p;
    }

    void fillRect(Rect r, Pixel p);
    // Copies `source` of `src` onto `dest`, stretching by pixel replication when the sizes
    // differ. Source pixels outside `src` read as white.
    void copyRect(Rect dest, const Bitmap& src, Rect source);

    std::span<Pixel> pixels() { return pixels_; }
    std::span<const Pixel> pixels() const { return pixels_; }
    std::span<Pixel> row(int y) { return {pixels_.data() + index(0, y), std::size_t(width_)}; }
    std::span<const Pixel> row(int y) const {
        return {pixels_.data() + index(0, y), std::size_t(width_)};
    }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;

private:
    bool contains(int x, int y) const {
        return unsigned(x) < unsigned(width_) && unsigned(y) < unsigned(height_);
    }
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width_) + x; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel, LargeAllocator<Pixel>> pixels_;
};

// The reason the player reads for a picture beyond those limits.
inline constexpr const char* kPictureTooLargeReason =
    "Картинка слишком велика: игра принимает картинки не больше 64 мегапикселей и не больше "
    "32768 точек в ширину и в высоту.";

// Throws PictureTooLarge(kPictureTooLargeReason) unless a bitmap of this size may be allocated.
void checkBitmapSize(std::int64_t width, std::int64_t height);

}  // namespace platform

#include "engine/PictureFit.h"

#include <algorithm>
#include <cstdint>

#include "engine/Cutting.h"

namespace {

constexpr int kMediumLevel = 1;

// The largest size of the picture's aspect ratio within `box` that fits: the side that `box`
// limits is tried from the box's size down, the other side rounded to the nearest pixel.
platform::Size LargestFitWithin(platform::Size picture, platform::Size box,
                                platform::Size available) {
    const std::int64_t w = picture.width, h = picture.height;
    const auto scaled = [](std::int64_t side, std::int64_t to, std::int64_t from) {
        return std::max(1, int((2 * side * to + from) / (2 * from)));
    };
    if (w * box.height >= h * box.width) {
        for (int width = std::min(picture.width, box.width); width > 0; --width) {
            const platform::Size size{width, scaled(h, width, w)};
            if (PictureFits(size, available)) return size;
        }
    } else {
        for (int height = std::min(picture.height, box.height); height > 0; --height) {
            const platform::Size size{scaled(w, height, h), height};
            if (PictureFits(size, available)) return size;
        }
    }
    return {0, 0};
}

}  // namespace

bool PictureFits(platform::Size picture, platform::Size available) {
    if (picture.width <= kAlwaysFits.width && picture.height <= kAlwaysFits.height) return true;
    const int side = PieceImageSide(kMediumLevel, picture.height);
    return picture.width <= available.width && picture.height <= available.height &&
           side <= available.width && side <= available.height;
}

std::optional<platform::Size> ReducedPictureSize(platform::Size picture, platform::Size available) {
    if (PictureFits(picture, available)) return std::nullopt;
    // A size within the main window's own area fits on any screen, so on a screen smaller than
    // that the reduction goes no further than that area.
    const platform::Size onScreen = LargestFitWithin(picture, available, available);
    const platform::Size inWindow = LargestFitWithin(picture, kAlwaysFits, available);
    const auto area = [](platform::Size s) { return std::int64_t(s.width) * s.height; };
    return area(onScreen) >= area(inWindow) ? onScreen : inWindow;
}

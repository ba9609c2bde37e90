#include "engine/PictureFit.h"

#include <algorithm>
#include <cstdint>

#include "engine/Cutting.h"

namespace {

constexpr int kMediumLevel = 1;

}  // namespace

bool pictureFits(platform::Size picture, platform::Size available) {
    if (picture.width <= kAlwaysFits.width && picture.height <= kAlwaysFits.height) return true;
    const int side = PieceImageSide(kMediumLevel, picture.height);
    return picture.width <= available.width && picture.height <= available.height &&
           side <= available.width && side <= available.height;
}

std::optional<platform::Size> reducedPictureSize(platform::Size picture, platform::Size available) {
    if (pictureFits(picture, available)) return std::nullopt;
    const std::int64_t w = picture.width, h = picture.height;
    // The other side of a reduced picture, rounded to the nearest pixel, never 0.
    const auto scaled = [](std::int64_t side, std::int64_t to, std::int64_t from) {
        return std::max<int>(1, int((2 * side * to + from) / (2 * from)));
    };
    // The longer side relative to the area leads: it is tried from the area's size down.
    if (w * available.height >= h * available.width) {
        for (int width = std::min<int>(picture.width, available.width); width > 0; --width) {
            const platform::Size size{width, scaled(h, width, w)};
            if (pictureFits(size, available)) return size;
        }
    } else {
        for (int height = std::min<int>(picture.height, available.height); height > 0; --height) {
            const platform::Size size{scaled(w, height, h), height};
            if (pictureFits(size, available)) return size;
        }
    }
    return platform::Size{1, 1};
}

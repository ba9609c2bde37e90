#include "platform/pictures/Orientation.h"

#include <algorithm>
#include <cstdint>

namespace platform {

Bitmap orientUpright(Bitmap stored, int orientation) {
    const int w = stored.width(), h = stored.height();
    switch (orientation) {
        case 2:
            for (int y = 0; y < h; ++y) std::ranges::reverse(stored.row(y));
            return stored;
        case 3:
            std::ranges::reverse(stored.pixels());
            return stored;
        case 4:
            for (int y = 0; y < h / 2; ++y)
                std::ranges::swap_ranges(stored.row(y), stored.row(h - 1 - y));
            return stored;
        case 5:
        case 6:
        case 7:
        case 8:
            break;
        default:
            return stored;
    }
    // A quarter turn, with or without a mirror: the upright picture is h wide and w high. Its
    // pixel (x, y) is stored pixel number first + x * acrossStep + y * downStep.
    const std::int64_t W = w, H = h;
    std::int64_t first = 0, acrossStep = W, downStep = 1;  // 5: mirrored about the main diagonal
    if (orientation == 6) {  // stored a quarter turn anticlockwise: turned clockwise
        first = (H - 1) * W, acrossStep = -W, downStep = 1;
    } else if (orientation == 7) {  // mirrored about the other diagonal
        first = (H - 1) * W + W - 1, acrossStep = -W, downStep = -1;
    } else if (orientation == 8) {  // stored a quarter turn clockwise: turned anticlockwise
        first = W - 1, acrossStep = W, downStep = -1;
    }
    Bitmap upright(h, w, kUnfilled);
    const Pixel* in = stored.pixels().data();
    for (int y = 0; y < w; ++y) {
        Pixel* out = upright.row(y).data();
        const Pixel* from = in + first + y * downStep;
        for (int x = 0; x < h; ++x, from += acrossStep) out[x] = *from;
    }
    return upright;
}

}  // namespace platform

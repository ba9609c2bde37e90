#include "engine/PictureFit.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/Cutting.h"

namespace {

constexpr int kMediumLevel = 1;
// How far the reduced picture's aspect may stray from the picture's, as a fraction, to make
// its width a whole number of cells; and how much lower than the largest size it may be.
constexpr double kAspectLeeway = 0.01;
constexpr int kHeightLeewayParts = 32;  // 1/32 of the height: about 3 %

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

// The cuts whose columns the reduced picture suits: the easy level's 3 rows, the medium and
// hard levels' 6, and the size chosen now, if any, as (level, chosen rows).
struct Cut {
    int level;
    int chosenRows;
};

// How well a picture of this size suits a cut's columns: 2 when its width is a whole number of
// cells; 0 when the last column holds at least half a cell of the picture; -1 when it holds a
// sliver, less than half a cell, or when less than half a cell of the picture belongs to no
// piece; -2 when half a cell or more does. A cut the picture cannot give at all scores -4.
int ColumnScore(platform::Size size, const Cut& cut) {
    CutPlan plan;
    try {
        plan = PlanCut(cut.level, cut.chosenRows, size.width, size.height);
    } catch (const std::exception&) {
        return -4;
    }
    const int cell = plan.CellSide;
    const int covered = plan.Cols * cell;
    if (covered == size.width) return 2;
    if (covered < size.width) return 2 * (size.width - covered) < cell ? -1 : -2;
    const int inLast = size.width - (plan.Cols - 1) * cell;
    return 2 * inLast >= cell ? 0 : -1;
}

int ColumnsScore(platform::Size size, const std::vector<Cut>& cuts) {
    int score = 0;
    for (const Cut& cut : cuts) score += ColumnScore(size, cut);
    return score;
}

// Near `largest`, the size that best suits the columns of the cuts, its aspect within 1 % of
// the picture's and its height within about 3 % of the largest's; the larger of equals, then
// the nearer in aspect. `largest` itself unless another suits them better.
platform::Size WithWholeCells(platform::Size picture, platform::Size largest,
                              platform::Size available, int chosenRows) {
    std::vector<Cut> cuts{{0, 0}, {kMediumLevel, 0}};
    if (RowsToCut(kMediumLevel, chosenRows) == chosenRows) cuts.push_back({0, chosenRows});
    const std::int64_t pw = picture.width, ph = picture.height;
    // How far w / h strays from pw / ph, times h * ph; over pw * h, the relative error.
    const auto aspectError = [&](platform::Size s) {
        return std::llabs(std::int64_t(s.width) * ph - pw * s.height);
    };
    const int scoreAtLargest = ColumnsScore(largest, cuts);
    const auto area = [](platform::Size s) { return std::int64_t(s.width) * s.height; };
    std::optional<platform::Size> best;
    int bestScore = 0;
    const int leeway = largest.height / kHeightLeewayParts;
    const int lowest = std::max(1, largest.height - leeway);
    for (int h = std::min(picture.height, largest.height + leeway); h >= lowest; --h) {
        const double ideal = double(pw) * h / double(ph);
        const int from = std::max(1, int(ideal * (1 - kAspectLeeway)));
        const int to = std::min(picture.width, int(ideal * (1 + kAspectLeeway)) + 1);
        for (int w = from; w <= to; ++w) {
            const platform::Size size{w, h};
            if (double(aspectError(size)) > kAspectLeeway * double(pw) * h) continue;
            if (!PictureFits(size, available)) continue;
            const int score = ColumnsScore(size, cuts);
            if (score <= scoreAtLargest) continue;
            const bool better =
                !best || score > bestScore ||
                (score == bestScore &&
                 (area(size) > area(*best) ||
                  (area(size) == area(*best) &&
                   aspectError(size) * best->height < aspectError(*best) * size.height)));
            if (better) {
                best = size;
                bestScore = score;
            }
        }
    }
    return best.value_or(largest);
}

}  // namespace

bool PictureFits(platform::Size picture, platform::Size available) {
    if (picture.width <= kAlwaysFits.width && picture.height <= kAlwaysFits.height) return true;
    const int side = PieceImageSide(kMediumLevel, picture.height);
    return picture.width <= available.width && picture.height <= available.height &&
           side <= available.width && side <= available.height;
}

std::optional<platform::Size> ReducedPictureSize(platform::Size picture, platform::Size available,
                                                 int chosenRows) {
    if (PictureFits(picture, available)) return std::nullopt;
    // A size within the main window's own area fits on any screen, so on a screen smaller than
    // that the reduction goes no further than that area.
    const platform::Size onScreen = LargestFitWithin(picture, available, available);
    const platform::Size inWindow = LargestFitWithin(picture, kAlwaysFits, available);
    const auto area = [](platform::Size s) { return std::int64_t(s.width) * s.height; };
    const platform::Size largest = area(onScreen) >= area(inWindow) ? onScreen : inWindow;
    if (largest.width <= 0 || largest.height <= 0) return largest;
    return WithWholeCells(picture, largest, available, chosenRows);
}

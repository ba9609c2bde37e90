#include "platform/pictures/AreaAverage.h"

#include <algorithm>

#include "platform/forms/PlatformError.h"

namespace platform {

// Target pixel t covers source positions t * s / n .. (t + 1) * s / n of s source pixels reduced
// to n. Counted in units of 1 / n of a source pixel that is t * s .. (t + 1) * s, and source
// pixel i covers i * n .. (i + 1) * n: all integers, so the weights are exact.
std::vector<AreaReducer::Split> AreaReducer::splits(int sourceCount, int targetCount) {
    std::vector<Split> result(std::size_t(sourceCount), Split{0, 0});
    const std::int64_t s = sourceCount, n = targetCount;
    for (std::int64_t i = 0; i < s; ++i) {
        const std::int64_t begin = i * n, t = begin / s;
        const std::int64_t boundary = (t + 1) * s;  // where target pixel t ends
        result[std::size_t(i)] = {int(t), std::uint32_t(std::min(boundary - begin, n))};
    }
    return result;
}

AreaReducer::AreaReducer(int sourceWidth, int sourceHeight, Bitmap& target)
    : target_(target),
      sourceWidth_(sourceWidth),
      columns_(splits(sourceWidth, target.width())),
      rows_(splits(sourceHeight, target.height())),
      rowWeight_(std::uint32_t(target.height())),
      area_(std::uint64_t(sourceWidth) * std::uint64_t(sourceHeight)),
      across_(3 * std::size_t(target.width() + 1)),
      current_(3 * std::size_t(target.width())),
      next_(3 * std::size_t(target.width())) {
    if (target.width() <= 0 || target.height() <= 0 || target.width() > sourceWidth ||
        target.height() > sourceHeight)
        throw PlatformError("A picture is only ever reduced");
}

void AreaReducer::addRow(std::span<const Pixel> row) {
    if (nextRow_ >= int(rows_.size()) || int(row.size()) != sourceWidth_) return;
    // Across: a source pixel is `unit` wide, split over at most two target columns. A target
    // column's weights add up to the source width, so its sums stay below 2^32 for any side up
    // to 65535; down, the sums reach 255 x the source's area, held in 64 bits.
    std::fill(across_.begin(), across_.end(), 0u);
    const std::uint32_t unit = std::uint32_t(target_.width());
    std::uint32_t* sums = across_.data();
    for (int i = 0; i < sourceWidth_; ++i) {
        const Pixel p = row[std::size_t(i)];
        const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        const Split split = columns_[std::size_t(i)];
        const std::uint32_t rest = unit - split.first;
        std::uint32_t* at = sums + 3 * std::size_t(split.target);
        at[0] += r * split.first;
        at[1] += g * split.first;
        at[2] += b * split.first;
        at[3] += r * rest;
        at[4] += g * rest;
        at[5] += b * rest;
    }
    // Down: the row's part in its first target row, the rest in the next.
    const Split split = rows_[std::size_t(nextRow_)];
    const std::uint64_t rest = rowWeight_ - split.first;
    const std::size_t count = current_.size();
    for (std::size_t k = 0; k < count; ++k) current_[k] += std::uint64_t(sums[k]) * split.first;
    if (rest != 0)
        for (std::size_t k = 0; k < count; ++k) next_[k] += std::uint64_t(sums[k]) * rest;
    ++nextRow_;
    // The target row is complete when this source row reached its end, or was the last.
    const bool last = nextRow_ == int(rows_.size());
    if (rest != 0 || last || rows_[std::size_t(nextRow_)].target != split.target) {
        emitRow(split.target);
        std::swap(current_, next_);
        std::fill(next_.begin(), next_.end(), 0u);
    }
}

void AreaReducer::emitRow(int y) {
    std::span<Pixel> out = target_.row(y);
    const std::uint64_t half = area_ / 2;
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::uint64_t* s = current_.data() + 3 * x;
        out[x] = Pixel((s[0] + half) / area_) << 16 | Pixel((s[1] + half) / area_) << 8 |
                 Pixel((s[2] + half) / area_);
    }
}

Bitmap reduceByAreaAverage(const Bitmap& source, int width, int height) {
    if (width == source.width() && height == source.height()) return source;
    Bitmap target(width, height, kUnfilled);
    AreaReducer reducer(source.width(), source.height(), target);
    for (int y = 0; y < source.height(); ++y) reducer.addRow(source.row(y));
    return target;
}

}  // namespace platform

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
    // Across: a source pixel is `unit` wide, split over at most two target columns, this one
    // and the next; the columns go left to right, one at a time. A target column's weights add
    // up to the source width, so its sums stay below 2^32 for any side up to 65535; down, the
    // sums reach 255 x the source's area, held in 64 bits. The two columns being summed are
    // held apart from memory, so that no pixel waits for the last one's sums to be stored.
    const std::uint32_t unit = std::uint32_t(target_.width());
    std::uint32_t* sums = across_.data();
    std::uint32_t r = 0, g = 0, b = 0, nextR = 0, nextG = 0, nextB = 0;
    int column = 0;
    for (int i = 0; i < sourceWidth_; ++i) {
        const Split split = columns_[std::size_t(i)];
        if (split.target != column) {
            std::uint32_t* at = sums + 3 * std::size_t(column);
            at[0] = r;
            at[1] = g;
            at[2] = b;
            r = nextR;
            g = nextG;
            b = nextB;
            nextR = nextG = nextB = 0;
            column = split.target;
        }
        const Pixel p = row[std::size_t(i)];
        const std::uint32_t red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
        const std::uint32_t rest = unit - split.first;
        r += red * split.first;
        g += green * split.first;
        b += blue * split.first;
        nextR += red * rest;
        nextG += green * rest;
        nextB += blue * rest;
    }
    std::uint32_t* at = sums + 3 * std::size_t(column);
    at[0] = r;
    at[1] = g;
    at[2] = b;
    at[3] = nextR;
    at[4] = nextG;
    at[5] = nextB;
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

// The quotients are taken in double precision, several times faster than in 64-bit integers
// and the same: the area is a picture's pixels, at most 2^26, and a sum below 256 x the area,
// so both are exact doubles, and a quotient that is not whole lies at least 1 / area below the
// next whole number, far more than its rounding error of at most 256 x 2^-53.
void AreaReducer::emitRow(int y) {
    std::span<Pixel> out = target_.row(y);
    const std::uint64_t half = area_ / 2;
    const double area = double(area_);
    const auto level = [&](std::uint64_t sum) { return Pixel(double(sum + half) / area); };
    for (std::size_t x = 0; x < out.size(); ++x) {
        const std::uint64_t* s = current_.data() + 3 * x;
        out[x] = level(s[0]) << 16 | level(s[1]) << 8 | level(s[2]);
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

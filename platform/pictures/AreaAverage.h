#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/forms/Bitmap.h"

namespace platform {

// The picture reduced to width x height by area averaging: every target pixel is the mean of the
// source area it covers, a partly covered source pixel counted by the part it covers, rounded to
// the nearest level. Only reduces: width and height no larger than the source's.
Bitmap reduceByAreaAverage(const Bitmap& source, int width, int height);

// The same reduction fed one source row at a time, top row first, so a decoder can reduce as it
// decodes without holding the whole picture. Each source pixel falls into at most two target
// columns and two target rows, so every source row is passed over once.
class AreaReducer {
public:
    // `target` is the size to reduce to; its pixels are written as the rows arrive.
    AreaReducer(int sourceWidth, int sourceHeight, Bitmap& target);
    // The next source row: sourceWidth pixels, the top byte of each ignored.
    void addRow(std::span<const Pixel> row);

private:
    // Where a source pixel (or row) of size `to` falls among target pixels of size `from`, in
    // units of 1 / target count: the first target index, and the part of it that goes there
    // (the rest goes to the next).
    struct Split {
        int target;
        std::uint32_t first;
    };
    static std::vector<Split> splits(int sourceCount, int targetCount);
    void emitRow(int y);

    Bitmap& target_;
    int sourceWidth_;
    std::vector<Split> columns_;
    std::vector<Split> rows_;
    int nextRow_ = 0;
    std::uint32_t rowWeight_;            // a source row's height in units of 1 / target height
    std::uint64_t area_;                 // a target pixel's area in those units
    std::vector<std::uint32_t> across_;  // this source row reduced across: 3 sums a target column
    std::vector<std::uint64_t> current_, next_;  // target rows being summed: 3 sums a pixel
};

}  // namespace platform

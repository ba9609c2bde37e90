#pragma once

#include "platform/Bitmap.h"

namespace platform {

// The picture reduced to width x height by area averaging: every target pixel is the mean of the
// source area it covers, partly covered source pixels counted by the part they cover. Used only
// to reduce (width and height no larger than the source's); a target of the source's size is
// the source itself.
Bitmap reduceByAreaAverage(const Bitmap& source, int width, int height);

}  // namespace platform

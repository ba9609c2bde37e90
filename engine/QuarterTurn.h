#pragma once

#include "platform/forms/Bitmap.h"

// The pixel kernel of the quarter turn, apart from the rule that turns pieces (Groups.cpp).

// Writes the side x side pixels at `from`, row after row, turned a quarter clockwise to `to`:
// pixel (x, y) goes to (side - 1 - y, x), so row y of `to` is column y of `from` read from the
// bottom up. The two must not overlap. The path follows platform::simd(): 8 x 8 blocks with
// AVX2, 4 x 4 blocks with SSE2 or plainly, all in tiles small enough to stay in the cache, and
// the rows and columns beyond the last whole block one pixel at a time.
void TurnQuarterClockwise(const platform::Pixel* from, platform::Pixel* to, int side);

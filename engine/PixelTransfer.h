#pragma once

#include <vector>

#include "platform/forms/Bitmap.h"
#include "platform/forms/ImageControl.h"

// Shading and turning work on a piece's pixels in the order of the BMP form: stored row r is
// image row side - 1 - r, so word r * side + x is pixel (x, side - 1 - r). Both pass through
// these two copies, which keeps their index arithmetic the same as in that form.

// Copies the side x side square of `bitmap` into `buffer` in stored order, growing the buffer
// when it is too small. Pixels beyond the bitmap read as white.
void LoadStoredPixels(const platform::Bitmap& bitmap, int side,
                      std::vector<platform::Pixel>& buffer);

// Writes side x side stored pixels back as the picture of `image`, which becomes side x side.
void StoreStoredPixels(const std::vector<platform::Pixel>& buffer, int side,
                       platform::ImageControl& image);

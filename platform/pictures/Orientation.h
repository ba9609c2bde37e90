#pragma once

#include "platform/forms/Bitmap.h"

namespace platform {

// The picture as it is meant to be seen, given the EXIF orientation of its stored pixels: 1 as
// stored, 2 mirrored left to right, 3 a half turn, 4 mirrored top to bottom, 5 mirrored about
// the main diagonal, 6 turned a quarter turn clockwise, 7 mirrored about the other diagonal,
// 8 turned a quarter turn anticlockwise. Any other value leaves it as stored.
Bitmap orientUpright(Bitmap stored, int orientation);

}  // namespace platform

#pragma once

#include <optional>

#include "platform/forms/Geometry.h"

// Whether a picture makes a game that fits the screen. `available` is the part of the main
// window's screen a game can use, in logical pixels, less the window's frame and menu bar.
// A picture fits when it, and the side H of a piece of the medium level cut from it, fit that
// area both across and down. A picture no larger than the main window's client area
// (kAlwaysFits) fits on any screen.
bool PictureFits(platform::Size picture, platform::Size available);

// The size to which the player may reduce a picture that does not fit; nullopt when it fits.
// The largest size of the same aspect ratio that fits by the same rule, unless a size near it
// (within 1 % of the aspect and about 3 % of the height) suits the columns of the cuts the game
// makes better: 3 rows, 6 rows and the chosen size (chosenRows, 0 for none). A width that is a
// whole number of cells suits a cut best; a last column of a mere sliver of the picture, and
// picture columns that belong to no piece, worst. Then the largest size that suits them best.
std::optional<platform::Size> ReducedPictureSize(platform::Size picture, platform::Size available,
                                                 int chosenRows);

inline constexpr platform::Size kAlwaysFits{795, 565};

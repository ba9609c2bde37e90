#pragma once

#include <optional>

#include "platform/forms/Geometry.h"

// Whether a picture makes a game that fits the screen. `available` is the part of the main
// window's screen a game can use, in logical pixels, less the window's frame and menu bar.
// A picture fits when it, and the side H of a piece of the medium level cut from it, fit that
// area both across and down. A picture no larger than the main window's client area
// (kAlwaysFits) fits on any screen.
bool PictureFits(platform::Size picture, platform::Size available);

// The picture's own size where it fits; otherwise the largest size of the same aspect ratio
// that fits by the same rule, to which the player may reduce it. nullopt when it fits.
std::optional<platform::Size> ReducedPictureSize(platform::Size picture, platform::Size available);

inline constexpr platform::Size kAlwaysFits{795, 565};

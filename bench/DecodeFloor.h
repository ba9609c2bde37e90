#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/Geometry.h"

namespace bench {

// The part of a 1920 x 1080 screen that a game has: less a 40-pixel panel, the main window's
// frame (1 pixel at each side, a 29-pixel title bar, 1 pixel at the bottom) and its 22-pixel
// menu bar. The board of the maximised window is that large.
constexpr platform::Size kFullHdArea{1918, 988};

// libjpeg's own decode of the file into one buffer of new memory, at the scale scaleNum / 8.
void JpegDecodeFloor(benchmark::State& state, const std::string& path, int scaleNum = 8);
// The same at the DCT scale at which the picture is decoded when it is reduced to fit
// kFullHdArea.
void ReducedJpegDecodeFloor(benchmark::State& state, const std::string& path);

}  // namespace bench

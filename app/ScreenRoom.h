#pragma once

#include "platform/forms/Geometry.h"

class QMainWindow;

// The room a game has on the window's screen: the screen's available area (without the task
// bar and panels), in logical pixels, less the window's frame and its menu bar.
platform::Size roomOnScreen(const QMainWindow& window);

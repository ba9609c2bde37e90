#pragma once

#include "engine/Game.h"

// Decides the grid of the picture in the picture window (Rows, Cols, Count) for the current
// Level and paints, tags and shades every piece image of it; each gets Rotation 1. The pieces
// stay hidden where they were. Throws PlatformError, before anything changes, when the
// picture cannot be cut at this level.
void CutPieces(TGame& game);

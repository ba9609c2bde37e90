#pragma once

#include "engine/Game.h"

// Darkens the non-white pixels of the piece image of this cell near white. A pixel counts n,
// the k in 1..5 for which the pixel k rows above or else k columns to the right is white, plus
// the k for which the pixel k rows below or else k columns to the left is white (positions off
// the image are not white); each colour byte v becomes v * (8 - n) div 8, 0 from n = 9 on.
// A step of CutPieces; public for tests and benchmarks.
void ShadePiece(TGame& game, int row, int col);

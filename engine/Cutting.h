#pragma once

#include "engine/Game.h"

// Decides the grid of the picture in the picture window (Rows, Cols, Count) for the current
// Level and paints, tags and shades every piece image of it; each gets Rotation 1. The pieces
// stay hidden where they were. Throws PlatformError, before anything changes, when the
// picture cannot be cut at this level.
void CutPieces(TGame& game);

// The quantities of one cut: the grid and the piece layout (cell side S, margin and disc
// radius U, middle of a side M, end of the body F, knob limit E, image side H).
struct CutPlan {
    int Rows = 0;
    int Cols = 0;
    int S = 0;
    int U = 0;
    int M = 0;
    int F = 0;
    int E = 0;
    int H = 0;
};

// H, the side of a piece image, for a picture this high at this level; 0 for a picture too
// low to cut.
int PieceImageSide(int level, int picHeight);

// The cut of a picture of this size at this level. Throws PlatformError with a message for the
// player when the picture cannot be cut (a cell of 0 pixels, no column, more than 16 columns).
CutPlan PlanCut(int level, int picWidth, int picHeight);

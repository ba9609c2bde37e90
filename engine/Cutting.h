#pragma once

#include "engine/Game.h"

// Decides the grid of the picture in the picture window (Rows, Cols, Count) for the current
// Level and paints, tags and shades every piece image of it; each gets Rotation 1. The pieces
// stay hidden where they were. Throws PlatformError, before anything changes, when the
// picture cannot be cut at this level.
void CutPieces(TGame& game);

// The quantities of one cut: the grid and the piece layout, in pixels. The rules call the
// layout's quantities by letters: CellSide is S, Margin U, SideMiddle M, BodyEnd F, KnobLimit E
// and ImageSide H.
struct CutPlan {
    int Rows = 0;
    int Cols = 0;
    int CellSide = 0;    // S: the side of the square of the picture a piece shows
    int Margin = 0;      // U = S div 6: the top and left margin, and the radius of every disc
    int SideMiddle = 0;  // M = 4 S div 6: the middle of a side, from the image's edge
    int BodyEnd = 0;     // F = 7 S div 6: the right and bottom edge of the body, exclusive
    int KnobLimit = 0;   // E = 8 S div 6: no knob reaches past this column or row
    int ImageSide = 0;   // H = E + 6: the side of the square piece image
};

// H, the side of a piece image, for a picture this high at this level; 0 for a picture too
// low to cut.
int PieceImageSide(int level, int picHeight);

// The cut of a picture of this size at this level. Throws PlatformError with a message for the
// player when the picture cannot be cut (a cell of 0 pixels, no column, more than 16 columns).
CutPlan PlanCut(int level, int picWidth, int picHeight);

#pragma once

#include "engine/Game.h"

// The fewest rows a player may choose, and the smallest cell side of a chosen size.
inline constexpr int kFewestChosenRows = 8;
inline constexpr int kSmallestChosenCell = 40;

// Decides the grid of the picture in the picture window (Rows, Cols, Count) for the current
// Level and ChosenRows and paints, tags and shades every piece image of it; each gets
// Rotation 1. The pieces stay hidden where they were. Throws PlatformError, before anything
// changes, when the picture cannot be cut so.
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

// The rows a game is cut into: the chosen row count, or, when none is chosen (0), 3 at
// "лёгкий" and 6 at "средний" and "сложный". A count outside 8..16 counts as none.
int RowsToCut(int level, int chosenRows);

// H, the side of a piece image, for a picture this high at this level, no size chosen; 0 for
// a picture too low to cut.
int PieceImageSide(int level, int picHeight);

// The cut of a picture of this size at this level and chosen size. Throws PlatformError with a
// message for the player when the picture cannot be cut (a cell of 0 pixels, no column, more
// than 16 columns, pieces too large for memory; at a chosen size also a cell below 40 pixels).
// At a chosen size a last column that would hold less than half a cell is left out.
CutPlan PlanCut(int level, int chosenRows, int picWidth, int picHeight);

#pragma once

#include "engine/Game.h"
#include "platform/forms/Geometry.h"

// Where another piece lies as seen from a released piece. The numbers go round the sides
// anticlockwise from the top, so a quarter turn clockwise takes one away (1 coming round to
// 4); the snapping test relies on it.
inline constexpr int kNoRelation = 0;
inline constexpr int kAbove = 1;
inline constexpr int kOnTheLeft = 2;
inline constexpr int kBelow = 3;
inline constexpr int kOnTheRight = 4;

// The relation of `other` to `index` in the picture's grid: by columns and rows, so the last
// piece of a row and the first of the next are no neighbours.
int GridRelation(TGame& game, int index, int other);
// The relation on the board, from the lower left (p1) and upper right (p2) corners of the
// released piece's cell square and the upper left (q1) and lower right (q2) corners of the
// other's. A pair of corners meets when closer than SnapDistance; of the four tests the last
// that holds decides.
int ScreenRelation(TGame& game, platform::Point p1, platform::Point p2, platform::Point q1,
                   platform::Point q2);
// Snaps the group of the released piece against every true neighbour that lies beside it in
// the direction its turn requires, joins them, and ends the game when every piece has become
// one group. The end of a game may raise the error of the champions file.
void DropPiece(TGame& game, int index);

#pragma once

#include "engine/Game.h"

// Joins (1) or detaches (0) two pieces, both ways.
void SetLink(TGame& game, int a, int b, int value);
// Unlinks every piece: Links and LinkBits both cleared.
void ClearLinks(TGame& game);
// Moves a piece, and with wholeGroup its group, by (dx, dy); an offset of Manhattan length
// below 2 does nothing at all.
void MoveGroup(TGame& game, int index, int dx, int dy, bool wholeGroup);
// Turns a piece and its group a quarter turn clockwise about the piece.
void RotateGroup(TGame& game, int index);
// Turns one piece image a quarter turn clockwise and advances its Rotation.
void RotatePieceImage(TGame& game, int index);
// True when the group of piece 1 holds every piece.
bool AllJoined(TGame& game);

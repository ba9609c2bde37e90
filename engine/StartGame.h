#pragma once

#include "engine/Game.h"

// Builds a new game from the picture in the picture window at the current Level: clears the
// board, cuts the pieces, shuffles them for the level, passes them through the board snapshot,
// which reveals them, and starts the clock from 0.
//
// A picture that cannot be cut at this level is refused with a PlatformError before anything
// changes. A build that fails part way leaves the program idle and usable (not busy, progress
// hidden, board cleared, clock stopped, menu as after ending a game) and passes the error on.
void StartGame(TGame& game);

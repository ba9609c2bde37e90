#pragma once

#include <string>

#include "engine/Game.h"

// Passes the whole board through one stream. In snapshot mode (a new game) the pieces of the
// grid go to memory and come straight back, which reveals them and starts the clock; in file
// mode the game is saved to or loaded from a .pzl file.
void WriteBoard(TGame& game, const std::string& fileName, bool snapshot);
void ReadBoard(TGame& game, const std::string& fileName, bool snapshot);

#pragma once

#include <memory>
#include <string>

#include "engine/Game.h"
#include "storage/BoardFile.h"

// Passes the whole board through one stream. In snapshot mode (a new game) the pieces of the
// grid go to memory and come straight back, which reveals them and starts the clock; in file
// mode the game is saved to or loaded from a .pzl file.
void WriteBoard(TGame& game, const std::string& fileName, bool snapshot);
void ReadBoard(TGame& game, const std::string& fileName, bool snapshot);

// Everything a saved game of the running game holds, copied at once so that it can be written
// later, on another thread too, while play goes on. The pixels are shared, not copied, until
// the game changes them.
std::unique_ptr<storage::BoardCopy> CopyBoard(TGame& game);

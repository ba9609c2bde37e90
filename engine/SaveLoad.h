#pragma once

#include <string>

#include "engine/Game.h"

// The commands "Сохранить..." and "Загрузить..." once their dialogs have given a name.

// The name a game is saved under: ".pzl" is appended unless the chosen name holds ".pzl"
// anywhere (the search minds case, so "game.PZL" becomes "game.PZL.pzl").
std::string SavedGameName(const std::string& chosen);

// Saves the running game under SavedGameName(chosenName). The game and the menu go on as
// they were; a failed save leaves a file that was there before whole.
void SaveGame(TGame& game, const std::string& chosenName);

// Loads the saved game at `path` and sets the menu for a loaded game. A file that cannot be
// opened or is damaged raises its error and leaves the running game and the menu as they were.
void LoadGame(TGame& game, const std::string& path);

/*
 * Saves and loads games through the board stream, giving a save name its .pzl suffix and setting
 * the menu after a load.
 */
#include "engine/SaveLoad.h"

#include "engine/BoardStream.h"

std::string SavedGameName(const std::string& chosen) {
    return chosen.find(".pzl") == std::string::npos ? chosen + ".pzl" : chosen;
}

void SaveGame(TGame& game, const std::string& chosenName) {
    WriteBoard(game, SavedGameName(chosenName), false);
}

void LoadGame(TGame& game, const std::string& path) {
    ReadBoard(game, path, false);
    game.Host->SetMenuState(kMenuAfterLoad);
}

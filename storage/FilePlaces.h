#pragma once

#include <string>

// Where the program's files live. Each of the player's folders is the program's own folder,
// "vexlo-puzzle", inside the base folder the desktop gives it.
namespace storage {

// $XDG_DATA_HOME/vexlo-puzzle: the player's champions tables.
std::string playerDataFolder();
// $XDG_STATE_HOME/vexlo-puzzle: what the program keeps of a running game.
std::string playerStateFolder();
// $XDG_CONFIG_HOME/vexlo-puzzle: the player's settings.
std::string playerConfigFolder();

// In the state folder: the running game, kept for the next start as a saved game, and beside
// it the level it plays under, which a saved game does not hold, as a number in a text file.
inline constexpr const char* kKeptGameFile = "kept-game.pzl";
inline constexpr const char* kKeptLevelFile = "kept-game.level";
// What a kept game that could not be read is renamed to: its own name and this.
inline constexpr const char* kDamagedSuffix = ".damaged";

// size-records.txt in the data folder: the champions of the sizes the player may choose.
std::string sizeRecordsPath();

// settings.ini in the config folder: the player's choices, read and written by the windows.
std::string settingsPath();

// Where the champions table lives. Beside the program while the player may write it there:
// the program's folder takes new files, or its result.txt has been made writable to the
// players and is written in place. Otherwise result.txt in the player's data folder, so that a
// program installed for every user keeps a table for each player.
struct ResultsPlace {
    std::string file;          // the table's file, read and written
    std::string playerFolder;  // the folder to make before writing; empty beside the program
};

ResultsPlace findResultsPlace();

// "result.txt" in the program's folder. Beside a program the player cannot write, a table
// found here is the player's starting table.
std::string programResultsPath();

}  // namespace storage

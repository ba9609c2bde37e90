#pragma once

#include <string>

// Where the champions table lives. Beside the program while the player may write it there:
// the program's folder takes new files, or its result.txt has been made writable to the
// players and is written in place. Otherwise in the player's data folder,
// $XDG_DATA_HOME/vexlo-puzzle/result.txt or ~/.local/share/vexlo-puzzle/result.txt, so that a
// program installed for every user keeps a table for each player.
struct ResultsPlace {
    std::string file;          // the table's file, read and written
    std::string playerFolder;  // the folder to make before writing; empty beside the program
};

ResultsPlace FindResultsPlace();

// "result.txt" in the program's folder. Beside a program the player cannot write, a table
// found here is the player's starting table.
std::string ProgramResultsPath();

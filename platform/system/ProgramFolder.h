#pragma once

#include <string>

namespace platform {

// The folder that holds the program file, without a trailing separator.
std::string programFolder();

// True when the program's folder takes new files. A program installed for every user finds its
// folder closed to the player and keeps the player's files in the player's own folders.
bool programFolderWritable();

// Points programFolder() elsewhere; tests use it to keep their files in a temporary folder.
// An empty folder restores the real one.
void setProgramFolder(const std::string& folder);

}  // namespace platform

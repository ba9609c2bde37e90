#pragma once

#include <string>

namespace platform {

// The folder that holds the program file, without a trailing separator.
std::string ProgramFolder();

// Points ProgramFolder() elsewhere; tests use it to keep their files in a temporary folder.
// An empty folder restores the real one.
void setProgramFolder(const std::string& folder);

}  // namespace platform

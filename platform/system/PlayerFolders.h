#pragma once

#include <string>

namespace platform {

// True when this process can make a new file in `folder`. Tried for real with a file that is
// removed at once, so a read-only mount, an access list or a folder that takes no files at all
// counts as it is, for root too.
bool folderWritable(const std::string& folder);

// True when this process may write the existing file `path` in place. Opened for writing
// and closed again, its content untouched.
bool fileWritable(const std::string& path);

// The player's home folder: $HOME, or the account's own when it is not set.
std::string homeFolder();

// The player's base folders: the XDG variable when it holds an absolute path, otherwise its
// default under the home folder.
std::string playerDataHome();    // $XDG_DATA_HOME, or ~/.local/share
std::string playerStateHome();   // $XDG_STATE_HOME, or ~/.local/state
std::string playerConfigHome();  // $XDG_CONFIG_HOME, or ~/.config

// Makes `folder` and every missing folder above it, readable by the player alone; an existing
// folder is left as it is. Returns 0, or the system's error number of the step that failed.
int makePlayerFolders(const std::string& folder);

}  // namespace platform

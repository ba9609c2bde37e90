#pragma once

#include <string>

namespace platform {

// True when this process can make a new file in `folder`. Tried for real with a file that is
// removed at once, so a read-only mount, an access list or a folder that takes no files at all
// counts as it is, for root too.
bool FolderWritable(const std::string& folder);

// True when this process may write the existing file `path` in place. Opened for writing
// and closed again, its content untouched.
bool FileWritable(const std::string& path);

// The player's home folder: $HOME, or the account's own when it is not set.
std::string HomeFolder();

// The base folder of the player's data files: $XDG_DATA_HOME when it is an absolute path,
// otherwise ~/.local/share.
std::string PlayerDataHome();

// Makes `folder` and every missing folder above it, readable by the player alone; an existing
// folder is left as it is. Returns 0, or the system's error number of the step that failed.
int MakePlayerFolders(const std::string& folder);

}  // namespace platform

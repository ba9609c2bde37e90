/*
 * Gives the program's folder from a process-wide override that setProgramFolder sets. Otherwise it
 * reads the folder from the /proc/self/exe link, falling back to the current folder when that link
 * cannot be read.
 */
#include "platform/system/ProgramFolder.h"

#include <filesystem>
#include <system_error>

#include "platform/system/PlayerFolders.h"

namespace platform {
namespace {

std::string& overrideFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

std::string programFolder() {
    if (!overrideFolder().empty()) return overrideFolder();
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return program.parent_path().string();
}

bool programFolderWritable() {
    return folderWritable(programFolder());
}

void setProgramFolder(const std::string& folder) {
    overrideFolder() = folder;
}

}  // namespace platform

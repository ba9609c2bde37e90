/*
 * Builds the paths of the program's files by appending fixed names to the player's base folders
 * and to the program's folder, and picks where the champions table is read and written.
 */
#include "storage/FilePlaces.h"

#include "platform/system/PlayerFolders.h"
#include "platform/system/ProgramFolder.h"

namespace storage {

namespace {

// Each name carries its own leading slash, since the folders are joined to it by plain
// concatenation.
constexpr const char* kResultsFileName = "/result.txt";
constexpr const char* kSizeRecordsFileName = "/size-records.txt";
constexpr const char* kPlayerFolderName = "/vexlo-puzzle";
constexpr const char* kSettingsFileName = "/settings.ini";

}  // namespace

std::string playerDataFolder() {
    return platform::playerDataHome() + kPlayerFolderName;
}

std::string playerStateFolder() {
    return platform::playerStateHome() + kPlayerFolderName;
}

std::string playerConfigFolder() {
    return platform::playerConfigHome() + kPlayerFolderName;
}

std::string sizeRecordsPath() {
    return playerDataFolder() + kSizeRecordsFileName;
}

std::string settingsPath() {
    return playerConfigFolder() + kSettingsFileName;
}

ResultsPlace findResultsPlace() {
    const std::string beside = programResultsPath();
    // An empty playerFolder here tells the callers that no folder needs making before the write.
    if (platform::programFolderWritable() || platform::fileWritable(beside)) return {beside, {}};
    const std::string folder = playerDataFolder();
    return {folder + kResultsFileName, folder};
}

std::string programResultsPath() {
    return platform::programFolder() + kResultsFileName;
}

}  // namespace storage

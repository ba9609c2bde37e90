/*
 * Picks where the champions table is read and written: beside the program when its folder takes
 * new files or its table file can be written, otherwise under the player's data home, whose folder
 * the caller must make first.
 */
#include "storage/ResultsPlace.h"

#include "platform/system/PlayerFolders.h"
#include "platform/system/ProgramFolder.h"

namespace {

constexpr const char* kResultsFileName = "/result.txt";
constexpr const char* kPlayerFolderName = "/vexlo-puzzle";

}  // namespace

ResultsPlace FindResultsPlace() {
    const std::string beside = ProgramResultsPath();
    if (platform::ProgramFolderWritable() || platform::FileWritable(beside)) return {beside, {}};
    const std::string folder = platform::PlayerDataHome() + kPlayerFolderName;
    return {folder + kResultsFileName, folder};
}

std::string ProgramResultsPath() {
    return platform::ProgramFolder() + kResultsFileName;
}

#include "storage/ResultsPlace.h"

#include "platform/PlayerFolders.h"
#include "platform/ProgramFolder.h"

namespace {

constexpr const char* kResultsFileName = "/result.txt";
constexpr const char* kPlayerFolderName = "/vexlo-puzzle";

}  // namespace

ResultsPlace FindResultsPlace() {
    if (platform::ProgramFolderWritable()) return {ProgramResultsPath(), {}};
    const std::string folder = platform::PlayerDataHome() + kPlayerFolderName;
    return {folder + kResultsFileName, folder};
}

std::string ProgramResultsPath() {
    return platform::ProgramFolder() + kResultsFileName;
}

// Stub: replaced by the real champions file code.
#include "storage/Champions.h"

#include "platform/ProgramFolder.h"

EInOutError::EInOutError(int code) : platform::PlatformError("I/O error"), code_(code) {}
std::string ResultsPath() { return platform::ProgramFolder() + "/result.txt"; }
void LoadResults(TResult& results) {
    results.Times.fill(kDefaultChampionTime);
    results.Names.fill(kDefaultChampionLine);
}
void SaveResults(TResult&) {}
void CheckChampion(TResult&, int, int) {}
std::string SecondsToTime(int seconds) { return std::to_string(seconds); }

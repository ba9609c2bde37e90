#pragma once

#include <array>
#include <string>

#include "platform/PlatformError.h"

// The champions table: per level (0 easy, 1 medium, 2 hard) the best time in seconds and the
// line shown for it, " hh:mm:ss Name". Texts are UTF-8 in memory and Windows-1251 on disk.
struct TResult {
    std::array<std::string, 3> Names;
    std::array<int, 3> Times{};
};

inline constexpr int kDefaultChampionTime = 86400;
inline constexpr const char* kDefaultChampionLine = " 24:59:59 Неизвестный солдат";
inline constexpr const char* kUnknownSoldier = "Неизвестный солдат";

// A run-time I/O error of the champions file; its text follows the code (2 "File not found",
// 5 "File access denied", 101 "Disk full", 106 "Invalid numeric input", ...).
class EInOutError : public platform::PlatformError {
public:
    explicit EInOutError(int code);
    int code() const { return code_; }

private:
    int code_;
};

// The champions file: "result.txt" in the program's folder.
std::string ResultsPath();

// Fills the table from the file (defaults first), then writes the file back.
void LoadResults(TResult& results);
// Writes the table to the file, putting a space in front of every name that lacks one.
void SaveResults(TResult& results);
// Records a new champion of `level` when `time` beats its best time, asking the name.
void CheckChampion(TResult& results, int level, int time);
// Seconds as hh:mm:ss; hours may have more than two digits.
std::string SecondsToTime(int seconds);

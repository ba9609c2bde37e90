#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms/PlatformError.h"

// The champions table: per level (0 easy, 1 medium, 2 hard) the best time in seconds and the
// line shown for it, " hh:mm:ss Name". Texts are UTF-8 in memory and Windows-1251 on disk.
struct TResult {
    std::array<std::string, 3> Names;
    std::array<int, 3> Times{};
};

inline constexpr int kDefaultChampionTime = 86400;
// A fixed text: it does not match its time, which reads "24:00:00".
inline constexpr const char* kDefaultChampionLine = " 24:59:59 Неизвестный солдат";
inline constexpr const char* kUnknownSoldier = "Неизвестный солдат";
// The longest name the input box hands on, in characters.
inline constexpr std::size_t kMaxChampionNameLength = 255;

// A run-time I/O error of the champions file; its text follows the code: 2 "File not found",
// 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid numeric input",
// any other "I/O error <code>".
class EInOutError : public platform::PlatformError {
public:
    explicit EInOutError(int code);
    int code() const { return code_; }

    // The run-time code of a system error number (ENOENT 2, EACCES 5, ENOSPC 101, ...).
    static EInOutError fromErrno(int errorNumber);

private:
    int code_;
};

inline constexpr int kInvalidNumericInput = 106;

// Fills the table from its file (defaults first), then writes the file back; FilePlaces.h
// tells where the file is. A line whose number does not read stops the reading with
// EInOutError(106): the levels before it keep what was read, its own name holds the rest of
// that line and its time stays the default, the levels after it keep the defaults, and the
// file is not rewritten. A player's table that does not exist yet starts from the program's
// result.txt when there is one; should that fail to read, the error is still raised, but the
// player's table is written from what was read, since the player cannot mend the program's.
void LoadResults(TResult& results);
// Writes the table to the file, putting a space in front of every name that lacks one. The
// file is written under a temporary name and replaces the old one only when complete.
void SaveResults(TResult& results);
// Records a new champion of `level` when `time` beats its best time, asking the name.
void CheckChampion(TResult& results, int level, int time);
// Seconds as hh:mm:ss; hours may have more than two digits.
std::string SecondsToTime(int seconds);

namespace storage {

// Asks a new champion's name in the input box, "Неизвестный солдат" offered and given on
// cancel; at most kMaxChampionNameLength characters of what was typed.
std::string askChampionName();

// Reads the bytes of a champions file into the table, as LoadResults does, stopping with
// EInOutError(106) at a line whose number does not read. The table should hold the defaults.
void readResultsText(std::string_view bytes, TResult& results);
// The bytes SaveResults writes, after putting a space in front of every name that lacks one.
std::string resultsFileText(TResult& results);

}  // namespace storage

/*
 * Reads, writes and updates the size records file. Loading reads the whole file and parses it line
 * by line into at most one best record per size and level, plus the lines that are not records.
 * Saving writes that text back through a file stream that is committed only after the whole text
 * is written. checkSizeChampion chains the two: it loads, compares, asks a name, sorts and saves.
 */
#include "storage/SizeRecords.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/forms/Stream.h"
#include "platform/system/PlayerFolders.h"
#include "storage/BoardFile.h"
#include "storage/Champions.h"
#include "storage/FilePlaces.h"

namespace {

// The note a new file starts with, for whoever opens it.
constexpr const char* kNote =
    "# Vexlo Puzzle: рекорды головоломок выбранного размера. "
    "Ряды, уровень (0 лёгкий, 1 средний, 2 сложный), секунды, имя.";

// A decimal number of digits only, within [low, high].
std::optional<int> readNumber(std::string_view word, int low, int high) {
    // The digit check rejects empty words, signs and spaces before from_chars sees them, since
    // from_chars would take a leading '-'; a number too large for int comes back as an error, so
    // "99999999999" is refused rather than wrapped.
    int value = 0;
    if (word.empty() ||
        !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The word before the next space, taken off the front of `line`.
std::string_view takeWord(std::string_view& line) {
    // With no space the word is the whole rest and the line becomes empty; two spaces in a row
    // give an empty word, which readNumber refuses.
    const std::size_t space = line.find(' ');
    const std::string_view word = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return word;
}

std::optional<SizeRecord> readRecord(std::string_view line) {
    // Each takeWord strips one word, so for "12 1 754 X Y" rows is 12, level 1, time 754, and what
    // is left, "X Y", becomes the name; a line of just three numbers gets an empty name.
    const std::optional<int> rows = readNumber(takeWord(line), 1, storage::kBoardSide);
    const std::optional<int> level = readNumber(takeWord(line), 0, 2);
    const std::optional<int> time = readNumber(takeWord(line), 0, storage::kMaxElapsed);
    if (!rows || !level || !time) return std::nullopt;
    return SizeRecord{*rows, *level, *time, std::string(line)};
}

bool sameSize(const SizeRecord& a, const SizeRecord& b) {
    return a.Rows == b.Rows && a.Level == b.Level;
}

// Fewest rows first, then by level.
void sortRecords(std::vector<SizeRecord>& records) {
    std::stable_sort(records.begin(), records.end(), [](const SizeRecord& a, const SizeRecord& b) {
        return a.Rows != b.Rows ? a.Rows < b.Rows : a.Level < b.Level;
    });
}

// A name on one line.
std::string oneLine(std::string name) {
    // Keeps each name and each kept other line on one line, so that the written file reads back as
    // the same records.
    std::replace(name.begin(), name.end(), '\r', ' ');
    std::replace(name.begin(), name.end(), '\n', ' ');
    return name;
}

}  // namespace

namespace storage {

SizeRecords readSizeRecords(std::string_view text) {
    SizeRecords records;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A trailing carriage return is dropped so that CRLF files read the same; blank lines are
        // then skipped, not kept as other lines.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::optional<SizeRecord> record = readRecord(line);
        if (!record) {
            // Other lines stay in file order and are written back ahead of the records.
            records.OtherLines.emplace_back(line);
            continue;
        }
        // Of two lines for the same size and level, the smaller time wins; on equal times the line
        // read first stays.
        const auto known = std::find_if(records.Records.begin(), records.Records.end(),
                                        [&](const SizeRecord& r) { return sameSize(r, *record); });
        if (known == records.Records.end())
            records.Records.push_back(*record);
        else if (record->Time < known->Time)
            *known = *record;
    }
    // Lines may come in any order in the file, so the records are sorted once all of them are
    // read.
    sortRecords(records.Records);
    return records;
}

std::string sizeRecordsText(const SizeRecords& records) {
    std::string text;
    // The note heads only a text with no other lines, so a file that already has notes gains no
    // second one, while a file of records alone gets the note added.
    if (records.OtherLines.empty()) text += std::string(kNote) + "\n";
    for (const std::string& line : records.OtherLines) text += oneLine(line) + "\n";
    for (const SizeRecord& r : records.Records)
        text += std::to_string(r.Rows) + " " + std::to_string(r.Level) + " " +
                std::to_string(r.Time) + " " + oneLine(r.Name) + "\n";
    return text;
}

SizeRecords loadSizeRecords() {
    const std::string path = sizeRecordsPath();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = platform::readWholeFile(path);
    } catch (const platform::FileError& error) {
        // A missing file means no records yet; any other read error goes on to the caller.
        if (error.errorNumber() == ENOENT) return {};
        throw;
    }
    return readSizeRecords(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void saveSizeRecords(const SizeRecords& records) {
    const std::string path = sizeRecordsPath();
    // makePlayerFolders gives a nonzero error number on failure, which is turned into a FileError
    // that names the file.
    if (const int error = platform::makePlayerFolders(playerDataFolder()))
        throw platform::FileError("Cannot create file \"" + path + "\". " + std::strerror(error),
                                  error);
    platform::FileStream file = platform::FileStream::create(path);
    const std::string text = sizeRecordsText(records);
    // errno is cleared first, so that a short write that sets no errno is reported as ENOSPC.
    errno = 0;
    if (file.write(text.data(), text.size()) != text.size())
        throw platform::FileError("Stream write error", errno != 0 ? errno : ENOSPC);
    // The text replaces the file only at commit, so a throw above leaves the earlier file as it
    // was.
    file.commit();
}

std::string sizeRecordLine(const SizeRecord& record) {
    // The leading space matches the levels' lines: a record of 754 seconds gives " 00:12:34 "
    // followed by the name.
    std::string line(1, ' ');
    line += SecondsToTime(record.Time);
    line += ' ';
    line += record.Name;
    return line;
}

void checkSizeChampion(int rows, int level, int time) {
    // Loading comes first, so an unreadable file throws before the player is asked for a name.
    SizeRecords records = loadSizeRecords();
    const SizeRecord won{rows, level, time, {}};
    auto found = std::find_if(records.Records.begin(), records.Records.end(),
                              [&](const SizeRecord& r) { return sameSize(r, won); });
    // An equal time also returns, so only a strictly better time, or a size and level with no
    // record yet, asks for a name.
    if (found != records.Records.end() && time >= found->Time) return;
    SizeRecord champion = won;
    champion.Name = askChampionName();
    if (found != records.Records.end())
        *found = champion;
    else
        records.Records.push_back(champion);
    // A new record is appended at the end, so the list is sorted again before it is written.
    sortRecords(records.Records);
    saveSizeRecords(records);
}

}  // namespace storage

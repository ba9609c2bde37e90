#pragma once

#include <string>
#include <string_view>
#include <vector>

// The champions of the sizes a player may choose: one record per row count and level, beside
// the three levels' table of result.txt, which keeps only the games cut by the level. They live
// in the player's data folder, in size-records.txt, a UTF-8 text of one line a record:
//   <rows> <level> <seconds> <name>
// for instance "12 1 754 Игрок", the name being the rest of the line (a line break in a name
// is written as a space). Of two lines of the same size and level the better time is the
// record. Lines that do not read as a record, such as "# ..." notes, are kept as they are when
// the file is written again.
struct SizeRecord {
    int Rows = 0;
    int Level = 0;  // 0 easy, 1 medium, 2 hard
    int Time = 0;   // seconds
    std::string Name;
    friend bool operator==(const SizeRecord&, const SizeRecord&) = default;
};

struct SizeRecords {
    // At most one record per row count and level, fewest rows first, then by level.
    std::vector<SizeRecord> Records;
    std::vector<std::string> OtherLines;
};

namespace storage {

// The records of a file's text, and the text of the records.
SizeRecords readSizeRecords(std::string_view text);
std::string sizeRecordsText(const SizeRecords& records);

// The records in the file; none when there is no file. Throws the file's error.
SizeRecords loadSizeRecords();
// Writes the file through a temporary file that replaces it only when complete, making the
// player's data folder when it is missing. Throws the file's error.
void saveSizeRecords(const SizeRecords& records);

// The line the champions window shows for a record: " hh:mm:ss Name", as the levels' lines.
std::string sizeRecordLine(const SizeRecord& record);

// After a game of `rows` rows won at `level` in `time` seconds: when no record of that size and
// level exists or the time beats it, asks the champion's name as a level's new champion is
// asked ("Неизвестный солдат" on cancel) and writes the record to the file. A time equal to
// the record is no new record. Throws the file's error, the new record then not kept.
void checkSizeChampion(int rows, int level, int time);

}  // namespace storage

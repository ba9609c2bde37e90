/*
 * Checks how LoadResults reads result.txt from the program's folder and rewrites it, and how
 * loading and saving fail. Each table case writes a file, or none, into the fresh folder that
 * ChampionsFolder sets up, then calls LoadResults on an empty TResult. It then compares the three
 * times, the three names and the bytes left on disk. A bad number raises EInOutError 106 and
 * leaves the file as it was, and a folder standing where the file should be raises code 5. A write
 * cut short by a lowered file size limit surfaces as EFBIG, with the old file whole and nothing
 * else beside it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "ChampionsFolder.h"
#include "storage/Champions.h"

namespace {

using testing_support::ChampionsFolder;
using testing_support::kDefaultLine1251;
using testkit::writeFile;

// A result.txt as found at start-up, and the table and file that LoadResults leaves.
struct LoadCase {
    // Serves as the test's suffix through the name generator and is what PrintTo shows, so each
    // value must be unique and made only of letters, digits and underscores, as gtest requires of
    // parameter names.
    const char* name;
    std::optional<std::string> file;  // none: no file
    std::array<int, 3> times;
    std::array<std::string, 3> names;
    // The exact bytes expected on disk afterwards: in every case each line ends in CR LF, whatever
    // endings the input had, and at most three lines are kept.
    std::string rewritten;
};

// Lets gtest print a failing parameter by its name instead of dumping the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadResultsTable : public ChampionsFolder, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadResultsTable, ReadsTheTableAndWritesItBack) {
    const LoadCase& c = GetParam();
    // With no file, as in NoFile, LoadResults starts from the defaults and writes three default
    // lines.
    if (c.file) writeFile(resultsFile(), *c.file);
    TResult results;
    LoadResults(results);
    // The arrays compare element by element, so a row read into the wrong slot fails here.
    EXPECT_EQ(results.Times, c.times);
    EXPECT_EQ(results.Names, c.names);
    EXPECT_EQ(fileText(), c.rewritten);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "no temporary file is left beside result.txt";
}

// The name a row keeps when the file does not supply one; the NoFile case shows it is written back
// as kDefaultLine1251.
const std::string kDefault = kDefaultChampionLine;

// In these cases every expected name starts with a space. Text after the number that begins with a
// space is kept as it is, so "754 00:12:34 Игрок" gives " 00:12:34 Игрок"; otherwise it gains one,
// so "5\tName" gives " \tName" and a number alone gives " ". Rows with no line get 0 and " ".
// Blank lines and leading blanks are skipped, a lone CR or LF ends a line, lines past the third
// are dropped, "+5" is written back as "5", the whole 32-bit range is accepted, and byte 0x98
// survives as U+0098.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadResultsTable,
    ::testing::Values(LoadCase{"NoFile",
                               std::nullopt,
                               {86400, 86400, 86400},
                               {kDefault, kDefault, kDefault},
                               kDefaultLine1251 + kDefaultLine1251 + kDefaultLine1251},
                      LoadCase{"ThreeLines",
                               "754 00:12:34 \xC8\xE3\xF0\xEE\xEA\r\n10 a\r\n20 b\r\n",
                               {754, 10, 20},
                               {" 00:12:34 Игрок", " a", " b"},
                               "754 00:12:34 \xC8\xE3\xF0\xEE\xEA\r\n10 a\r\n20 b\r\n"},
                      LoadCase{"TwoLinesLeaveTheThirdAtZero",
                               "100 a\r\n200 b\r\n",
                               {100, 200, 0},
                               {" a", " b", " "},
                               "100 a\r\n200 b\r\n0 \r\n"},
                      LoadCase{"EmptyFile", "", {0, 0, 0}, {" ", " ", " "}, "0 \r\n0 \r\n0 \r\n"},
                      LoadCase{"NumberAlone",
                               "754\r\n1 x\r\n2 y\r\n",
                               {754, 1, 2},
                               {" ", " x", " y"},
                               "754 \r\n1 x\r\n2 y\r\n"},
                      LoadCase{"TabAfterTheNumber",
                               "5\tName\r\n1 x\r\n2 y\r\n",
                               {5, 1, 2},
                               {" \tName", " x", " y"},
                               "5 \tName\r\n1 x\r\n2 y\r\n"},
                      LoadCase{"BlankLinesBeforeEntries",
                               "\r\n\r\n  \t7 a\r\n\r\n   \r\n8 b\n9 c",
                               {7, 8, 9},
                               {" a", " b", " c"},
                               "7 a\r\n8 b\r\n9 c\r\n"},
                      LoadCase{"ExtraLinesDropped",
                               "1 a\r\n2 b\r\n3 c\r\n4 d\r\n5 e\r\n",
                               {1, 2, 3},
                               {" a", " b", " c"},
                               "1 a\r\n2 b\r\n3 c\r\n"},
                      LoadCase{"LineFeedsOnly",
                               "1 a b \n2 b\n3 c\n",
                               {1, 2, 3},
                               {" a b ", " b", " c"},
                               "1 a b \r\n2 b\r\n3 c\r\n"},
                      LoadCase{"LoneCarriageReturns",
                               "1 a\r2 b\r3 c\r",
                               {1, 2, 3},
                               {" a", " b", " c"},
                               "1 a\r\n2 b\r\n3 c\r\n"},
                      LoadCase{"SignsAndLimits",
                               "+5 a\r\n-2147483648 b\r\n2147483647 c\r\n",
                               {5, INT_MIN, INT_MAX},
                               {" a", " b", " c"},
                               "5 a\r\n-2147483648 b\r\n2147483647 c\r\n"},
                      LoadCase{"UnassignedByteRoundTrips",
                               "1 \x98\r\n2 b\r\n3 c\r\n",
                               {1, 2, 3},
                               {" \xC2\x98", " b", " c"},
                               "1 \x98\r\n2 b\r\n3 c\r\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// A line whose first word is not a number, and the table it leaves.
struct BadNumberCase {
    // Unlike LoadCase, this has no rewritten text: the test expects the file to stay byte for byte
    // as it was written.
    const char* name;
    std::string file;
    // Rows before the bad line hold what was read, while the bad line's row and all rows after it
    // keep 86400.
    std::array<int, 3> times;
    std::array<std::string, 3> names;
};

void PrintTo(const BadNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadResultsBadNumber : public ChampionsFolder,
                             public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(LoadResultsBadNumber, StopsAtThatLineAndLeavesTheFileAlone) {
    const BadNumberCase& c = GetParam();
    writeFile(resultsFile(), c.file);
    TResult results;
    // FAIL inside the try reports a missing exception; only EInOutError is caught, so an exception
    // of any other type escapes and fails the test too.
    try {
        LoadResults(results);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), 106);
        EXPECT_STREQ(error.what(), "Invalid numeric input");
    }
    // The table is checked after the throw because rows are filled as the lines are read, so a
    // failure part way through leaves the earlier rows set.
    EXPECT_EQ(results.Times, c.times);
    EXPECT_EQ(results.Names, c.names);
    EXPECT_EQ(fileText(), c.file);
}

// The word that fails is still consumed, and the rest of its line becomes the name. "abc rest of
// line" leaves 86400 with " rest of line", and "0x1F a" or "$1F a" leave 86400 with " a", so
// neither hex form is read. "12abc" leaves an empty name, with no space added. Values one past
// either end of the 32-bit range fail as well. Lines after the bad one are not read, so "3 c"
// keeps the default.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadResultsBadNumber,
    ::testing::Values(
        BadNumberCase{"WordOnTheSecondLine",
                      "1 a\r\nabc rest of line\r\n3 c\r\n",
                      {1, 86400, 86400},
                      {" a", " rest of line", kDefault}},
        BadNumberCase{
            "HexWithPrefix", "0x1F a\r\n", {86400, 86400, 86400}, {" a", kDefault, kDefault}},
        BadNumberCase{
            "HexWithDollar", "$1F a\r\n", {86400, 86400, 86400}, {" a", kDefault, kDefault}},
        BadNumberCase{
            "DigitsThenLetters", "1 a\r\n2 b\r\n12abc\r\n", {1, 2, 86400}, {" a", " b", ""}},
        BadNumberCase{"SignAlone", "- a\r\n", {86400, 86400, 86400}, {" a", kDefault, kDefault}},
        BadNumberCase{"TooBigFor32Bits",
                      "2147483648 a\r\n",
                      {86400, 86400, 86400},
                      {" a", kDefault, kDefault}},
        BadNumberCase{"TooSmallFor32Bits",
                      "-2147483649 a\r\n",
                      {86400, 86400, 86400},
                      {" a", kDefault, kDefault}}),
    [](const auto& test) { return std::string(test.param.name); });

// Lowers the process's file size limit for one test: a write past it fails with EFBIG.
class FileSizeLimit {
public:
    // Saves the current limit first so the destructor can restore it. SIGXFSZ is ignored because
    // its default action ends the process; with it ignored, a write past the limit fails with
    // EFBIG instead. Only the soft limit is lowered.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Puts back the saved limit and then the handler that was in place before.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t previousHandler_{};
};

using SaveResultsFailure = ChampionsFolder;

// Returns the code of the EInOutError that SaveResults raises, or 0 when it returns normally.
int saveErrorCode(TResult& results) {
    try {
        SaveResults(results);
    } catch (const EInOutError& error) {
        return error.code();
    }
    return 0;
}

// A directory named result.txt cannot be opened as a file, so LoadResults reports code 5 and
// leaves the directory in place, with nothing created beside it.
TEST_F(SaveResultsFailure, FolderNamedResultTxtIsAccessDenied) {
    std::filesystem::create_directory(resultsFile());
    TResult results;
    try {
        LoadResults(results);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), 5);
        EXPECT_STREQ(error.what(), "File access denied");
    }
    EXPECT_TRUE(std::filesystem::is_directory(resultsFile()));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The 8-byte limit falls inside the first new line, "10 a long enough name\r\n" at 23 bytes, so
// the save fails part way through. The 15-byte old file is already past the limit, yet it is
// expected back unchanged with no other file left in the folder.
TEST_F(SaveResultsFailure, FailedWriteLeavesTheOldFileWhole) {
    const std::string old = "1 a\r\n2 b\r\n3 c\r\n";
    writeFile(resultsFile(), old);
    TResult results;
    results.Times = {10, 20, 30};
    results.Names = {" a long enough name", " b", " c"};
    int code = 0;
    {
        FileSizeLimit limit(8);
        code = saveErrorCode(results);
    }
    EXPECT_EQ(code, EFBIG);
    EXPECT_EQ(fileText(), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "the unfinished temporary file is removed";
}

}  // namespace

/*
 * Tests CheckChampion, which compares a finish time with one row of the table and, on a strictly
 * lower time, asks for a name and saves the table. SecondsToTime and the messages of EInOutError
 * are tested too. Each fixture test starts from the table LoadResults builds with no file, so
 * every row holds 86400 and the file holds three default lines. ScriptedDialogs hands out the
 * queued answers and records each caption and prompt. Names are kept in UTF-8 in memory and
 * written in Windows-1251.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ChampionsFolder.h"
#include "storage/Champions.h"
#include "support/RecordingHost.h"

namespace {

using testing_support::ChampionsFolder;
using testing_support::kDefaultLine1251;
using testing_support::ScriptedDialogs;

const std::string kIgrok1251 = "\xC8\xE3\xF0\xEE\xEA";  // "Игрок"

// The table as start-up leaves it with no file: defaults everywhere, the file written.
class CheckChampionTest : public ChampionsFolder {
protected:
    void SetUp() override {
        ChampionsFolder::SetUp();
        // Loading with no file also writes result.txt, so fileText has a file to read from the
        // first check.
        LoadResults(results);
    }

    TResult results;
    ScriptedDialogs dialogs;
};

TEST_F(CheckChampionTest, BeatingTheRecordAsksTheNameAndWritesTheFile) {
    dialogs.answers = {"Игрок"};
    // 754 seconds is 12 minutes 34 seconds, so row 1 becomes the time, a space and the typed name;
    // only the second line of the file changes.
    CheckChampion(results, 1, 754);

    ASSERT_EQ(dialogs.inputCaptions.size(), 1u);
    EXPECT_EQ(dialogs.inputCaptions[0], "Новый чемпион!");
    EXPECT_EQ(dialogs.inputPrompts[0], "Эй, чемпион, назови своё имя!");
    EXPECT_EQ(results.Names[1], " 00:12:34 Игрок");
    EXPECT_EQ(results.Times[1], 754);
    EXPECT_EQ(fileText(),
              kDefaultLine1251 + "754 00:12:34 " + kIgrok1251 + "\r\n" + kDefaultLine1251);
}

TEST_F(CheckChampionTest, OnlyAStrictlyBetterTimeAsksAgain) {
    dialogs.answers = {"Игрок", "Второй"};
    CheckChampion(results, 1, 754);
    const std::string fileAfterFirst = fileText();

    // An equal time neither asks for a name nor rewrites the file; 753 beats 754 by one second and
    // replaces both time and name.
    CheckChampion(results, 1, 754);
    EXPECT_EQ(dialogs.inputCaptions.size(), 1u);
    EXPECT_EQ(results.Names[1], " 00:12:34 Игрок");
    EXPECT_EQ(fileText(), fileAfterFirst);

    CheckChampion(results, 1, 753);
    EXPECT_EQ(dialogs.inputCaptions.size(), 2u);
    EXPECT_EQ(results.Names[1], " 00:12:33 Второй");
    EXPECT_EQ(results.Times[1], 753);
}

TEST_F(CheckChampionTest, TheDefaultRecordItselfIsNoNewRecord) {
    // The default 86400 has to be beaten, not matched, so no dialog opens.
    CheckChampion(results, 0, 86400);
    EXPECT_TRUE(dialogs.inputCaptions.empty());
    EXPECT_EQ(results.Times[0], 86400);
}

TEST_F(CheckChampionTest, CancelRecordsTheUnknownSoldier) {
    CheckChampion(results, 2, 754);  // no answer queued: the box gives its default
    EXPECT_EQ(results.Names[2], " 00:12:34 Неизвестный солдат");
    EXPECT_EQ(fileText(), kDefaultLine1251 + kDefaultLine1251 + "754 00:12:34 " +
                              testing_support::kUnknownSoldier1251 + "\r\n");
}

TEST_F(CheckChampionTest, EmptyNameEndsTheLineWithTheSpaceAfterTheTime) {
    dialogs.answers = {""};
    // 61 seconds formats as 00:01:01, and an empty answer still leaves the space between the time
    // and the name.
    CheckChampion(results, 0, 61);
    EXPECT_EQ(results.Names[0], " 00:01:01 ");
    EXPECT_EQ(fileText(), "61 00:01:01 \r\n" + kDefaultLine1251 + kDefaultLine1251);
}

TEST_F(CheckChampionTest, NameIsCutTo255CharactersNotBytes) {
    // Each "я" takes two bytes in UTF-8, so 300 of them make 600 bytes. The cut keeps 255 letters,
    // which is 510 bytes in memory and 255 single 0xFF bytes in the file.
    std::string name;
    for (int i = 0; i < 300; ++i) name += "я";
    dialogs.answers = {name};
    CheckChampion(results, 0, 1);
    EXPECT_EQ(results.Names[0], " 00:00:01 " + name.substr(0, 255 * 2));
    EXPECT_EQ(fileText(), "1 00:00:01 " + std::string(255, '\xFF') + "\r\n" + kDefaultLine1251 +
                              kDefaultLine1251);
}

TEST_F(CheckChampionTest, NameIsKeptInFullInMemoryAndMarkedWhereTheFileCannotHoldIt) {
    // The emoji has no Windows-1251 form, so the file gets one "?" in its place while the table
    // keeps the original text.
    dialogs.answers = {"Игрок 😀"};
    CheckChampion(results, 0, 1);
    EXPECT_EQ(results.Names[0], " 00:00:01 Игрок 😀");
    EXPECT_EQ(fileText(),
              "1 00:00:01 " + kIgrok1251 + " ?\r\n" + kDefaultLine1251 + kDefaultLine1251);
}

TEST_F(CheckChampionTest, RecordStaysInTheTableWhenTheFileCannotBeWritten) {
    // A folder stands where result.txt should be written.
    std::filesystem::remove(resultsFile());
    std::filesystem::create_directory(resultsFile());
    dialogs.answers = {"Игрок"};
    // The save fails after the record is set, so the table in memory holds the new time and name
    // even though the file does not.
    EXPECT_THROW(CheckChampion(results, 1, 754), EInOutError);
    EXPECT_EQ(results.Times[1], 754);
    EXPECT_EQ(results.Names[1], " 00:12:34 Игрок");
}

struct TimeCase {
    int seconds;
    const char* text;
};

void PrintTo(const TimeCase& c, std::ostream* os) {
    *os << c.seconds << " s";
}

class SecondsToTimeTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SecondsToTimeTable, Formats) {
    EXPECT_EQ(SecondsToTime(GetParam().seconds), GetParam().text);
}

// Hours are not limited to two digits: 359999 gives 99:59:59 and 360000 gives 100:00:00.
INSTANTIATE_TEST_SUITE_P(
    Table, SecondsToTimeTable,
    ::testing::Values(TimeCase{0, "00:00:00"}, TimeCase{61, "00:01:01"}, TimeCase{3599, "00:59:59"},
                      TimeCase{3600, "01:00:00"}, TimeCase{86400, "24:00:00"},
                      TimeCase{359999, "99:59:59"}, TimeCase{360000, "100:00:00"},
                      // Truncating division: every part takes the sign of the seconds.
                      TimeCase{-5, "00:00:-5"}, TimeCase{-61, "00:-1:-1"},
                      TimeCase{-3661, "-1:-1:-1"}, TimeCase{-36000, "-10:00:00"}));

TEST(InOutError, TextsByCode) {
    EXPECT_STREQ(EInOutError(100).what(), "Read beyond end of file");
    EXPECT_STREQ(EInOutError(106).what(), "Invalid numeric input");
    // A code with no text of its own falls back to "I/O error" followed by the number.
    EXPECT_STREQ(EInOutError(32).what(), "I/O error 32");
}

}  // namespace

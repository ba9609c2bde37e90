/*
 * Tests the table of best times per board size and level. A first win, or a strictly faster one,
 * for a size and level asks for the player's name through scripted dialogs and writes the record
 * to a text file under XDG_DATA_HOME. The parser keeps every line it cannot read as a record. The
 * fixture points XDG_DATA_HOME into a fresh temporary folder, so each test starts with no records
 * file and sees every dialog caption and prompt. A file that cannot be reached must raise
 * platform::FileError before any dialog is shown.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/forms/Stream.h"
#include "storage/FilePlaces.h"
#include "storage/SizeRecords.h"
#include "support/RecordingHost.h"
#include "support/ScopedVariable.h"
#include "testkit/TempDir.h"

// Lets gtest print a SizeRecord in failure messages as rows, level, time and name, instead of raw
// bytes.
void PrintTo(const SizeRecord& r, std::ostream* out) {
    *out << r.Rows << " " << r.Level << " " << r.Time << " " << r.Name;
}

namespace {

using testing_support::ScopedVariable;
using testing_support::ScriptedDialogs;

// The player's data folder in a temporary folder, not made yet.
class SizeRecordsTest : public ::testing::Test {
protected:
    // The path the store is expected to use, checked against storage::sizeRecordsPath() in the
    // first test.
    std::string file() const { return dir.file("data/vexlo-puzzle/size-records.txt"); }
    std::string fileText() const {
        const auto bytes = testkit::readFile(file());
        return {bytes.begin(), bytes.end()};
    }

    testkit::TempDir dir;
    // Declared after dir because members are built in declaration order, and this one needs dir's
    // path. It holds the variable only while the fixture lives.
    ScopedVariable dataHome{"XDG_DATA_HOME", dir.file("data")};
    ScriptedDialogs dialogs;
};

TEST_F(SizeRecordsTest, TheFirstWinOfASizeAsksTheNameAndMakesTheFile) {
    EXPECT_TRUE(storage::loadSizeRecords().Records.empty());
    // One answer is queued, so only one name dialog may use it.
    dialogs.answers = {"Игрок"};
    storage::checkSizeChampion(12, 1, 754);

    ASSERT_EQ(dialogs.inputCaptions, std::vector<std::string>{"Новый чемпион!"});
    EXPECT_EQ(dialogs.inputPrompts, std::vector<std::string>{"Эй, чемпион, назови своё имя!"});
    EXPECT_EQ(storage::sizeRecordsPath(), file());
    const std::string text = fileText();
    EXPECT_TRUE(text.starts_with("# ")) << text;
    EXPECT_TRUE(text.ends_with("\n12 1 754 Игрок\n")) << text;
    const SizeRecords records = storage::loadSizeRecords();
    ASSERT_EQ(records.Records.size(), 1u);
    EXPECT_EQ(records.Records[0], (SizeRecord{12, 1, 754, "Игрок"}));
    // 754 seconds is 12 minutes and 34 seconds, so the line shows the time as hours, minutes and
    // seconds, followed by the name.
    EXPECT_EQ(storage::sizeRecordLine(records.Records[0]), " 00:12:34 Игрок");
    // The player's folders are the player's own.
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("data/vexlo-puzzle").c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits, and 0700 means owner only.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(SizeRecordsTest, OnlyAStrictlyBetterTimeOfTheSameSizeAndLevelAsksAgain) {
    dialogs.answers = {"Первый", "Второй", "Третий"};
    storage::checkSizeChampion(12, 1, 754);
    // An equal time is not better, and 800 is worse, so neither asks again.
    storage::checkSizeChampion(12, 1, 754);
    storage::checkSizeChampion(12, 1, 800);
    EXPECT_EQ(dialogs.inputCaptions.size(), 1u);
    // Another level and another size each have a record of their own.
    storage::checkSizeChampion(12, 2, 900);
    storage::checkSizeChampion(8, 1, 900);
    EXPECT_EQ(dialogs.inputCaptions.size(), 3u);
    dialogs.answers = {"Четвёртый"};
    storage::checkSizeChampion(12, 1, 753);
    EXPECT_EQ(dialogs.inputCaptions.size(), 4u);

    const std::vector<SizeRecord> expected{
        {8, 1, 900, "Третий"}, {12, 1, 753, "Четвёртый"}, {12, 2, 900, "Второй"}};
    // The expected order shows that loaded records come back sorted by size, then by level.
    EXPECT_EQ(storage::loadSizeRecords().Records, expected);
}

TEST_F(SizeRecordsTest, CancelRecordsTheUnknownSoldierAndANameStaysOnItsLine) {
    // No answer is queued here, which the test name treats as a cancel.
    storage::checkSizeChampion(16, 0, 61);
    dialogs.answers = {"Два\nряда\rимени"};
    // Line breaks of either kind in a name become spaces, so a record stays on one line.
    storage::checkSizeChampion(9, 2, 5);
    const std::vector<SizeRecord> expected{{9, 2, 5, "Два ряда имени"},
                                           {16, 0, 61, "Неизвестный солдат"}};
    EXPECT_EQ(storage::loadSizeRecords().Records, expected);
}

TEST(SizeRecordsText, KeepsWhatItDoesNotReadAndTheBetterOfTwoTimes) {
    const std::string text =
        "# заметка\r\n"
        "10 2 300 Имя с  пробелами \r\n"
        "\n"
        "10 2 400 Хуже того же размера\n"
        "10 2 300 Не лучше\n"
        "17 1 5 рядов больше 16\n"
        "8 3 5 нет такого уровня\n"
        "8 1 -5 отрицательное время\n"
        "8 1 5x не число\n"
        "8 0 7";
    // The blank line and the later lines with equal or worse times for 10 2 are dropped. Lines
    // with 17 rows, level 3, a negative time or "5x" as the time are kept as other lines. "8 0 7",
    // without a name or a final newline, is still a record.
    const SizeRecords records = storage::readSizeRecords(text);
    const std::vector<SizeRecord> expected{{8, 0, 7, ""}, {10, 2, 300, "Имя с  пробелами "}};
    EXPECT_EQ(records.Records, expected);
    const std::vector<std::string> others{"# заметка", "17 1 5 рядов больше 16",
                                          "8 3 5 нет такого уровня", "8 1 -5 отрицательное время",
                                          "8 1 5x не число"};
    EXPECT_EQ(records.OtherLines, others);
    // Written back, the other lines come first, then the records, and nothing is lost.
    const std::string written = storage::sizeRecordsText(records);
    // Lines end in LF only. A record with an empty name still gets a space after its time.
    EXPECT_EQ(written,
              "# заметка\n17 1 5 рядов больше 16\n"
              "8 3 5 нет такого уровня\n8 1 -5 отрицательное время\n8 1 5x не число\n"
              "8 0 7 \n10 2 300 Имя с  пробелами \n");
    // Reading the written text again gives the same records, so a round trip loses nothing.
    EXPECT_EQ(storage::readSizeRecords(written).Records, expected);
}

// A folder where the file should be cannot be read: the error comes before the name is asked.
TEST_F(SizeRecordsTest, AFileThatCannotBeReadRaisesItsErrorBeforeAsking) {
    // A folder at the file's own path makes reading it fail.
    std::filesystem::create_directories(file());
    EXPECT_THROW(storage::loadSizeRecords(), platform::FileError);
    EXPECT_THROW(storage::checkSizeChampion(12, 1, 754), platform::FileError);
    // The read comes before the dialog, so no name is asked for a record that could not be saved.
    EXPECT_TRUE(dialogs.inputCaptions.empty());
    // The store does not remove what stands in its way.
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// A file where the data folder should be: the error names the records file.
TEST_F(SizeRecordsTest, AFileInPlaceOfTheDataFolderRaisesAnErrorNamingTheRecords) {
    // A plain file named data stops the data folder from being made.
    testkit::writeFile(dir.file("data"), "a file, not a folder");
    try {
        storage::checkSizeChampion(12, 1, 754);
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("size-records.txt"), std::string::npos)
            << error.what();
    }
}

}  // namespace

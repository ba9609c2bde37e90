// The champions table of a program installed where the player cannot write: it follows the
// player into their data folder. The program's folder is closed for real and the game runs as
// the user "nobody" (see AsNobody.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "ChampionsFolder.h"
#include "platform/system/ProgramFolder.h"
#include "storage/Champions.h"
#include "support/AsNobody.h"
#include "testkit/TempDir.h"

namespace {

using testing_support::giveToNobody;
using testing_support::kDefaultLine1251;

// Three default lines: what LoadResults writes when it finds no table.
const std::string kDefaultFile = kDefaultLine1251 + kDefaultLine1251 + kDefaultLine1251;
// The two tables differ, so the checks can tell which one LoadResults read and where it wrote it.
const std::string kProgramTable = "754 00:12:34 a\r\n10 b\r\n20 c\r\n";
const std::string kPlayerTable = "1 x\r\n2 y\r\n3 z\r\n";

// The program's folder: closed to the player, closed but with a result.txt the players may
// write, open to them, or not there at all.
enum class Program { Closed, ClosedWithWritableTable, Open, Missing };
// XDG_DATA_HOME: unset, <test>/data, the relative "data", or a folder inside the closed
// program's folder, which the player cannot make.
enum class DataHome { Unset, Absolute, Relative, Unmakeable };

struct PlaceCase {
    const char* name;
    Program program;
    DataHome dataHome;
    std::optional<std::string> programTable;  // result.txt beside the program
    std::optional<std::string> playerTable;   // the player's result.txt, already there
    // Empty when no table file is checked, as in the case where the data folder cannot be made.
    std::string tableFile;                    // where the table lands, under the test's folder
    std::string tableText;
    // Empty when LoadResults returns without an error; it is compared with the string the run
    // returns.
    std::string error;  // the text LoadResults raises, if any
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

// Keeps its own TempDir instead of using ChampionsFolder, because the program's folder is a
// subfolder that each case sets on its own.
class ChampionsOfAPlayer : public ::testing::TestWithParam<PlaceCase> {
protected:
    // The test folder is opened to 0755 so that "nobody" can reach the folders inside it. "home"
    // is handed to the player because HOME points there in every run.
    void SetUp() override {
        ::chmod(dir.path().c_str(), 0755);
        std::filesystem::create_directory(dir.file("program"));
        ::chmod(dir.file("program").c_str(), 0755);
        giveFolders("home");
    }
    // The program folder may have been closed to 0555, so it is opened again; the program-folder
    // setting is also cleared.
    void TearDown() override {
        ::chmod(dir.file("program").c_str(), 0755);
        platform::setProgramFolder("");
    }

    // Makes the folders of `relative` under the test's folder and gives them to the player.
    void giveFolders(const std::string& relative) {
        // Builds the path one part at a time: "data/vexlo-puzzle" first makes and hands over
        // "data", then "data/vexlo-puzzle"; create_directory leaves a folder that already exists
        // alone.
        std::filesystem::path path;
        for (const auto& part : std::filesystem::path(relative)) {
            path /= part;
            std::filesystem::create_directory(dir.file(path));
            giveToNobody(dir.file(path), 0755);
        }
    }

    std::string text(const std::string& relative) const {
        const auto bytes = testkit::readFile(dir.file(relative));
        return {bytes.begin(), bytes.end()};
    }

    testkit::TempDir dir;
};

TEST_P(ChampionsOfAPlayer, LoadResultsKeepsTheTableWhereThePlayerMayWrite) {
    const PlaceCase& c = GetParam();
    if (c.programTable) testkit::writeFile(dir.file("program/result.txt"), *c.programTable);
    if (c.playerTable) {
        // The player's table goes where LoadResults looks for it: under XDG_DATA_HOME when that is
        // absolute, otherwise under .local/share in HOME.
        const std::string folder = c.dataHome == DataHome::Absolute ? "data" : "home/.local/share";
        giveFolders(folder + "/vexlo-puzzle");
        testkit::writeFile(dir.file(folder + "/vexlo-puzzle/result.txt"), *c.playerTable);
        giveToNobody(dir.file(folder + "/vexlo-puzzle/result.txt"), 0644);
    }
    if (c.dataHome == DataHome::Absolute) giveFolders("data");
    // Only result.txt is handed to the player, with mode 0666. The folder is then closed, so the
    // player may write the file but cannot create one beside it.
    if (c.program == Program::ClosedWithWritableTable)
        giveToNobody(dir.file("program/result.txt"), 0666);
    if (c.program == Program::Open) {
        giveToNobody(dir.file("program"), 0755);
        giveToNobody(dir.file("program/result.txt"), 0644);
    }
    if (c.program == Program::Closed || c.program == Program::ClosedWithWritableTable)
        ::chmod(dir.file("program").c_str(), 0555);
    // "gone" is never created, so Missing points at a folder that does not exist.
    platform::setProgramFolder(dir.file(c.program == Program::Missing ? "gone" : "program"));

    // The environment is set inside the run as the player. XDG_DATA_HOME is unset first so that a
    // value from the test's own environment cannot reach the Unset case.
    const auto run = testing_support::runAsNobody([&] {
        ::setenv("HOME", dir.file("home").c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        if (c.dataHome == DataHome::Absolute)
            ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
        if (c.dataHome == DataHome::Relative) ::setenv("XDG_DATA_HOME", "data", 1);
        // A folder inside the closed program folder, which the player cannot create.
        if (c.dataHome == DataHome::Unmakeable)
            ::setenv("XDG_DATA_HOME", dir.file("program/data").c_str(), 1);
        TResult results;
        try {
            LoadResults(results);
        } catch (const EInOutError& error) {
            return std::string(error.what());
        }
        // An empty string stands for "no error" and matches an empty error field.
        return std::string();
    });

    SKIP_UNLESS_RAN_AS_NOBODY(run);
    EXPECT_EQ(run.answer, c.error);
    if (!c.tableFile.empty()) {
        EXPECT_EQ(text(c.tableFile), c.tableText);
    }
    // When the table stays beside the program, nothing may appear under the data folder. Otherwise
    // the program's table exists exactly when the case wrote one, and it keeps its text.
    if (c.tableFile == "program/result.txt") {
        EXPECT_FALSE(std::filesystem::exists(dir.file("data/vexlo-puzzle")));
    } else {
        EXPECT_EQ(std::filesystem::exists(dir.file("program/result.txt")),
                  c.programTable.has_value());
        if (c.programTable) {
            EXPECT_EQ(text("program/result.txt"), *c.programTable) << "read, never written";
        }
    }
}

// The cases show the order of lookup. A program folder the player may write, or a writable
// result.txt in it, keeps the table in place; otherwise it goes under XDG_DATA_HOME if that is
// absolute, or under HOME's .local/share, in its own subfolder. An existing player table wins, and
// failing that the program's table is copied. With a bad line, the rows read so far are kept and
// the bad row keeps 86400 but its name " b"; the error is raised and the player's file is still
// written.
INSTANTIATE_TEST_SUITE_P(
    Places, ChampionsOfAPlayer,
    ::testing::Values(
        PlaceCase{"AClosedProgramFolderSendsTheTableToXdgDataHome", Program::Closed,
                  DataHome::Absolute, std::nullopt, std::nullopt, "data/vexlo-puzzle/result.txt",
                  kDefaultFile, ""},
        PlaceCase{"WithoutXdgDataHomeItGoesUnderHome", Program::Closed, DataHome::Unset,
                  std::nullopt, std::nullopt, "home/.local/share/vexlo-puzzle/result.txt",
                  kDefaultFile, ""},
        PlaceCase{"ARelativeXdgDataHomeIsIgnored", Program::Closed, DataHome::Relative,
                  std::nullopt, std::nullopt, "home/.local/share/vexlo-puzzle/result.txt",
                  kDefaultFile, ""},
        PlaceCase{"AMissingProgramFolderCountsAsClosed", Program::Missing, DataHome::Absolute,
                  std::nullopt, std::nullopt, "data/vexlo-puzzle/result.txt", kDefaultFile, ""},
        PlaceCase{"TheProgramsTableStartsThePlayers", Program::Closed, DataHome::Absolute,
                  kProgramTable, std::nullopt, "data/vexlo-puzzle/result.txt", kProgramTable, ""},
        PlaceCase{"ThePlayersOwnTableComesFirst", Program::Closed, DataHome::Unset, kProgramTable,
                  kPlayerTable, "home/.local/share/vexlo-puzzle/result.txt", kPlayerTable, ""},
        PlaceCase{"ABrokenProgramTableIsReportedAndThePlayersStartsFromWhatWasRead",
                  Program::Closed, DataHome::Absolute, "7 a\r\nbad b\r\n", std::nullopt,
                  "data/vexlo-puzzle/result.txt", "7 a\r\n86400 b\r\n" + kDefaultLine1251,
                  "Invalid numeric input"},
        PlaceCase{"ADataFolderThePlayerCannotMakeIsAccessDenied", Program::Closed,
                  DataHome::Unmakeable, std::nullopt, std::nullopt, "", "", "File access denied"},
        PlaceCase{"AResultTxtThePlayersMayWriteIsWrittenInPlace", Program::ClosedWithWritableTable,
                  DataHome::Absolute, kProgramTable, std::nullopt, "program/result.txt",
                  kProgramTable, ""},
        PlaceCase{"AnOpenProgramFolderKeepsTheTableBesideIt", Program::Open, DataHome::Absolute,
                  kProgramTable, std::nullopt, "program/result.txt", kProgramTable, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace

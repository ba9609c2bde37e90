// The champions file meeting real failures: unreadable, in a folder of another user, on a
// read-only file system or a full disk, removed while the game runs. At start-up the error
// comes once the game is made, so the program is usable; after a win the new champion stays
// in the table that the champions window shows, and a later win writes it. Each error that a
// player can meet this way has its code and text, checked on the faults that give it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "RealFaults.h"
#include "engine/EngineState.h"
#include "engine/StartGame.h"
#include "platform/system/ProgramFolder.h"
#include "storage/Champions.h"
#include "support/EngineFixture.h"
#include "support/ScopedVariable.h"

namespace {

using testing_support::SmallFileSystem;
using testkit::readFile;
using testkit::writeFile;

const std::string kFile = "1 a\r\n2 b\r\n3 c\r\n";
const std::string kIgrok1251 = "\xC8\xE3\xF0\xEE\xEA";       // "Игрок"
const std::string kVtoroy1251 = "\xC2\xF2\xEE\xF0\xEE\xE9";  // "Второй"

std::string textOf(const std::string& path) {
    const auto bytes = readFile(path);
    return {bytes.begin(), bytes.end()};
}

// An error of the champions file as the player meets it: its run-time code and the text that
// the error box shows, which follows the code.
struct InOutFailure {
    int code;
    std::string text;
};
const InOutFailure kAccessDenied{5, "File access denied"};
const InOutFailure kDiskFull{101, "Disk full"};

// What keeps result.txt in the program's folder from being read or written.
struct Fault {
    const char* name;
    bool asAnotherUser;  // a fault of permissions, which root does not feel
    std::function<void(SmallFileSystem&)> make;
    InOutFailure error;
    bool tableRead;  // whether start-up read the table before the error
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

const Fault kUnreadableFile{"UnreadableFile", true,
                            [](SmallFileSystem& disk) {
                                ::chmod(disk.path().c_str(), 0755);
                                ::chmod(disk.file("result.txt").c_str(), 0);
                            },
                            kAccessDenied, false};
const Fault kFolderOfAnotherUser{"FolderOfAnotherUser", true,
                                 [](SmallFileSystem& disk) { ::chmod(disk.path().c_str(), 0555); },
                                 kAccessDenied, true};
const Fault kReadOnlyFileSystem{"ReadOnlyFileSystem", false,
                                [](SmallFileSystem& disk) { ASSERT_TRUE(disk.makeReadOnly()); },
                                kAccessDenied, true};
const Fault kFullDisk{"FullDisk", false, [](SmallFileSystem& disk) { disk.fill(); }, kDiskFull,
                      true};
const Fault kResultIsAFolder{"ResultIsAFolder", false,
                             [](SmallFileSystem& disk) {
                                 std::filesystem::remove(disk.file("result.txt"));
                                 std::filesystem::create_directory(disk.file("result.txt"));
                             },
                             kAccessDenied, false};

// result.txt on a small file system of its own, as the program's folder.
class ChampionsFault : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        if (!disk.mounted()) GTEST_SKIP() << "no small file system here: " << disk.why();
        // The user "nobody" may pass through the folders above it.
        ::chmod(std::filesystem::path(disk.path()).parent_path().c_str(), 0755);
        writeFile(disk.file("result.txt"), kFile);
        platform::setProgramFolder(disk.path());
        ResetEngine();
    }
    void TearDown() override {
        ResetEngine();
        platform::setProgramFolder("");
    }

    // Runs `action` under the fault's user and gives its error's text.
    std::string errorOf(const std::function<void()>& action) {
        std::optional<testing_support::AsAnotherUser> nobody;
        if (GetParam().asAnotherUser) nobody.emplace();
        try {
            action();
        } catch (const EInOutError& error) {
            return error.what();
        }
        return "no error";
    }

    // Takes the fault away again.
    void mend() {
        disk.makeWritable();
        ::chmod(disk.path().c_str(), 01777);
        ::chmod(disk.file("result.txt").c_str(), 0644);
        std::filesystem::remove(disk.file("filler"));
    }

    SmallFileSystem disk{64 * 1024};
    // A program folder closed to the player sends the table to the player's data folder: on
    // the same file system, so that the fault stops the table there too.
    testing_support::ScopedVariable dataHome{"XDG_DATA_HOME", disk.file("data")};
    platform::Container board;
    testing_support::RecordingHost host;
};

using ChampionsFaultAtStartUp = ChampionsFault;
using ChampionsFaultAfterAWin = ChampionsFault;

TEST_P(ChampionsFaultAtStartUp, ComesOnceAPlayableGameIsMade) {
    GetParam().make(disk);
    EXPECT_EQ(errorOf([&] { InitGame(Game, board, host); }), GetParam().error.text);

    EXPECT_EQ(Game.Results.Times,
              (GetParam().tableRead ? std::array{1, 2, 3} : std::array{86400, 86400, 86400}));
    EXPECT_EQ(board.stackingOrder().size(), 256u);
    EXPECT_EQ(Game.Level, 1);
    EXPECT_EQ(Game.SnapDistance, 20);
    host.picture.setAutoSize(true);
    host.picture.setPicture(testing_support::CoordinatePicture(60, 30));
    StartGame(Game);
    EXPECT_EQ(Game.Count, 6 * 12);
    EXPECT_FALSE(Game.Stopped);

    mend();
    EXPECT_EQ(textOf(disk.file("result.txt")), kFile) << "the file stays whole";
}

INSTANTIATE_TEST_SUITE_P(Faults, ChampionsFaultAtStartUp,
                         ::testing::Values(kUnreadableFile, kFolderOfAnotherUser,
                                           kReadOnlyFileSystem, kFullDisk),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(ChampionsFaultAfterAWin, KeepsTheNewChampionInTheTable) {
    InitGame(Game, board, host);
    GetParam().make(disk);
    testing_support::ScriptedDialogs dialogs;
    dialogs.answers = {"Игрок", "Второй"};
    EXPECT_EQ(errorOf([&] { CheckChampion(Game.Results, 1, 1); }), GetParam().error.text);
    EXPECT_EQ(Game.Results.Times, (std::array{1, 1, 3}));
    EXPECT_EQ(Game.Results.Names[1], " 00:00:01 Игрок");

    mend();
    EXPECT_EQ(textOf(disk.file("result.txt")), kFile) << "the file stays whole";
    CheckChampion(Game.Results, 2, 2);
    EXPECT_EQ(textOf(disk.file("result.txt")),
              "1 a\r\n1 00:00:01 " + kIgrok1251 + "\r\n2 00:00:02 " + kVtoroy1251 + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Faults, ChampionsFaultAfterAWin,
                         ::testing::Values(kFolderOfAnotherUser, kReadOnlyFileSystem, kFullDisk),
                         [](const auto& test) { return std::string(test.param.name); });

// The run-time codes of the champions file that a player can meet, each through a real fault
// met at start-up: the table is read, then written back.
using InOutErrorTable = ChampionsFault;

TEST_P(InOutErrorTable, ARealFaultGivesItsCodeAndText) {
    GetParam().make(disk);
    std::optional<testing_support::AsAnotherUser> nobody;
    if (GetParam().asAnotherUser) nobody.emplace();
    TResult results;
    try {
        LoadResults(results);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.code(), GetParam().error.code);
        EXPECT_EQ(error.what(), GetParam().error.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, InOutErrorTable,
                         ::testing::Values(kUnreadableFile, kFolderOfAnotherUser,
                                           kReadOnlyFileSystem, kResultIsAFolder, kFullDisk),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ChampionsFile, RemovedWhileTheGameRunsIsWrittenAgainByTheNextWin) {
    const testkit::TempDir folder;
    platform::setProgramFolder(folder.path());
    writeFile(folder.file("result.txt"), kFile);
    TResult results;
    LoadResults(results);
    std::filesystem::remove(folder.file("result.txt"));
    testing_support::ScriptedDialogs dialogs;
    dialogs.answers = {"Игрок"};
    CheckChampion(results, 0, 0);
    platform::setProgramFolder("");
    EXPECT_EQ(textOf(folder.file("result.txt")), "0 00:00:00 " + kIgrok1251 + "\r\n2 b\r\n3 c\r\n");
}

}  // namespace

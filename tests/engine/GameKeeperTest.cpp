// The running game kept for the next start: written at the moments of play, as the saved game
// "Сохранить..." writes; a full disk or a folder that cannot be written costs one report and
// leaves the last kept game whole; a second program keeps nothing; a kill at any moment leaves
// a whole game for the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "RealFaults.h"
#include "engine/BoardStream.h"
#include "engine/SaveLoad.h"
#include "storage/FilePlaces.h"
#include "storage/GameKeeper.h"

namespace {

using namespace std::chrono_literals;
using testing_support::PlayedGame;
using testing_support::SmallFileSystem;
using testkit::readFile;

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture's game (75 seconds played), kept in a folder of its own on a clock the test moves.
class GameKeeperTest : public PlayedGame {
protected:
    std::unique_ptr<storage::GameKeeper> makeKeeper(const std::string& in) {
        return std::make_unique<storage::GameKeeper>(
            in,
            [] {
                return storage::GameToKeep{CopyBoard(Game), Game.Level};
            },
            [this](const std::string& reason) { failures.push_back(reason); },
            [this] { return now; });
    }

    // The bytes "Сохранить..." writes of the game as it is now.
    std::vector<std::uint8_t> savedNow() {
        const std::string path = folder.file("saved.pzl");
        SaveGame(Game, path);
        return readFile(path);
    }

    // The play time in the kept game's header, or -1 without one.
    int keptElapsed(const std::string& in) {
        const std::string path = in + "/" + storage::kKeptGameFile;
        if (!std::filesystem::exists(path)) return -1;
        const std::vector<std::uint8_t> bytes = readFile(path);
        return bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24;
    }

    std::string state = folder.file("state");
    std::chrono::steady_clock::time_point now{};
    std::vector<std::string> failures;  // told on the keeper's thread, read once it is idle
};

TEST_F(GameKeeperTest, IsWrittenAtTheMomentsOfPlayAndRemovedAtTheEnd) {
    auto keeper = makeKeeper(state);
    ASSERT_TRUE(keeper->owner());
    EXPECT_FALSE(keeper->keptGame());

    // At its start, as the saved game of that moment, with its level beside it.
    keeper->gameStarted();
    keeper->waitIdle();
    EXPECT_EQ(readFile(keeper->gamePath()), savedNow());
    EXPECT_EQ(readFile(keeper->levelPath()), std::vector<std::uint8_t>({'0', '\n'}));

    // A change less than a second after the last write waits for the rest of the second.
    now += 400ms;
    Game.Elapsed = 76;
    keeper->gameChanged();
    keeper->waitIdle();
    EXPECT_EQ(keptElapsed(state), 75);
    EXPECT_EQ(keeper->keepDueIn(), 600ms);
    now += 600ms;
    keeper->keepIfDue();
    keeper->waitIdle();
    EXPECT_EQ(keptElapsed(state), 76);
    EXPECT_EQ(keeper->keepDueIn(), std::nullopt);

    // Without a change, after 60 seconds of play.
    for (int second = 1; second <= 60; ++second) {
        ++Game.Elapsed;
        now += 1s;
        keeper->secondPlayed();
        keeper->waitIdle();
        EXPECT_EQ(keptElapsed(state), second < 60 ? 76 : 136) << second;
    }

    // A new level counts for the game from now on, and is kept beside it.
    now += 1s;
    Game.Level = 2;
    keeper->gameChanged();
    keeper->waitIdle();
    EXPECT_EQ(readFile(keeper->levelPath()), std::vector<std::uint8_t>({'2', '\n'}));
    const auto kept = keeper->keptGame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->path, keeper->gamePath());
    EXPECT_EQ(kept->level, 2);

    // The end of the game removes both; a change after it keeps nothing.
    keeper->gameEnded();
    keeper->waitIdle();
    EXPECT_EQ(filesIn(state), std::vector<std::string>{});
    now += 1s;
    keeper->gameChanged();
    keeper->secondPlayed();
    keeper->keepAndWait();
    EXPECT_EQ(filesIn(state), std::vector<std::string>{});
    EXPECT_TRUE(failures.empty());
}

TEST_F(GameKeeperTest, ALevelFileThatCannotBeReadGivesNoLevel) {
    auto keeper = makeKeeper(state);
    keeper->gameStarted();
    keeper->waitIdle();
    for (const char* text : {"7\n", "", "1", "level 1\n"}) {
        testkit::writeFile(keeper->levelPath(), std::string(text));
        ASSERT_TRUE(keeper->keptGame());
        EXPECT_EQ(keeper->keptGame()->level, std::nullopt) << text;
    }
}

// A disk that stops taking the kept game: one report, with the system's reason, and the last
// whole kept game stays; the game is kept again once the disk takes it.
struct DiskFault {
    const char* name;
    void (*cause)(SmallFileSystem&);
    void (*mend)(SmallFileSystem&);
    const char* reason;
};

void PrintTo(const DiskFault& fault, std::ostream* out) {
    *out << fault.name;
}

const DiskFault kDiskFaults[] = {
    {"FullDisk", [](SmallFileSystem& disk) { disk.fill(); },
     [](SmallFileSystem& disk) { std::filesystem::remove(disk.file("filler")); },
     "No space left on device"},
    {"ReadOnlyFolder", [](SmallFileSystem& disk) { ASSERT_TRUE(disk.makeReadOnly()); },
     [](SmallFileSystem& disk) { ASSERT_TRUE(disk.makeWritable()); }, "Read-only file system"},
};

class KeptOnAFailingDisk : public GameKeeperTest,
                           public ::testing::WithParamInterface<DiskFault> {};

TEST_P(KeptOnAFailingDisk, CostsOneReportAndLeavesTheLastKeptGameWhole) {
    const std::size_t size = savedNow().size();
    SmallFileSystem disk(3 * size);
    SKIP_UNLESS_MOUNTED(disk);
    const std::string in = disk.file("state");
    auto keeper = makeKeeper(in);
    keeper->gameStarted();
    keeper->waitIdle();
    const std::vector<std::uint8_t> whole = readFile(keeper->gamePath());

    GetParam().cause(disk);
    for (int change = 1; change <= 3; ++change) {
        Game.Elapsed += 10;
        now += 1s;
        keeper->gameChanged();
        keeper->waitIdle();
    }
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(GetParam().reason), std::string::npos) << failures[0];
    EXPECT_EQ(readFile(keeper->gamePath()), whole);
    EXPECT_EQ(filesIn(in), (std::vector<std::string>{"kept-game.level", "kept-game.pzl"}));

    GetParam().mend(disk);
    now += 1s;
    keeper->gameChanged();
    keeper->waitIdle();
    EXPECT_EQ(readFile(keeper->gamePath()), savedNow());
    EXPECT_EQ(failures.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptOnAFailingDisk, ::testing::ValuesIn(kDiskFaults),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(GameKeeperTest, ASecondProgramKeepsNothingAndLeavesTheKeptGameAlone) {
    auto first = makeKeeper(state);
    first->gameStarted();
    first->waitIdle();
    const std::vector<std::uint8_t> kept = readFile(first->gamePath());

    // Another program, as a child process: the folder's lock is not to be had.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const platform::FolderLock lock(state);
        ::_exit(lock.state() == platform::FolderLock::State::HeldElsewhere ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // Another in this process fares the same: it neither resumes, writes nor removes.
    auto second = makeKeeper(state);
    EXPECT_FALSE(second->owner());
    EXPECT_FALSE(second->keptGame());
    Game.Elapsed = 300;
    second->gameStarted();
    now += 1s;
    second->gameChanged();
    second->keepAndWait();
    second->gameEnded();
    second->waitIdle();
    EXPECT_EQ(readFile(first->gamePath()), kept);

    // Once the first has ended, the next program keeps the games.
    first.reset();
    second.reset();
    EXPECT_TRUE(makeKeeper(state)->owner());
}

// A program killed at random moments while it keeps a game: each next start finds a whole game,
// the last one written or the one before, and none of what the kill cut short.
TEST_F(GameKeeperTest, AKillAtAnyMomentLeavesAWholeGameForTheNextStart) {
    makeKeeper(state)->gameStarted();  // the keeper's end waits for the write
    std::mt19937 random(20241216);
    int cutShort = 0;
    for (int kill = 1; kill <= 100; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Keeps the game as fast as the disk takes it, a new play time and place each time.
            auto keeper = makeKeeper(state);
            keeper->gameResumed();
            for (int n = kill * 100000;; ++n) {
                Game.Elapsed = n;
                piece(1).setLeft(n % 1000);
                now += 1s;
                keeper->gameChanged();
                keeper->waitIdle();
            }
        }
        ::usleep(useconds_t(std::uniform_int_distribution<int>(0, 30000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        // The next start: the lock is free, what the kill left half written goes, and the kept
        // game loads whole.
        for (const std::string& name : filesIn(state)) cutShort += name.size() > 15;
        auto keeper = makeKeeper(state);
        ASSERT_TRUE(keeper->owner());
        EXPECT_EQ(filesIn(state), (std::vector<std::string>{"kept-game.level", "kept-game.pzl"}));
        const auto kept = keeper->keptGame();
        ASSERT_TRUE(kept);
        ASSERT_NO_THROW(LoadGame(Game, kept->path)) << "after kill " << kill;
        EXPECT_TRUE(Game.Elapsed == 75 || Game.Elapsed >= 100000) << Game.Elapsed;
        if (Game.Elapsed != 75) {
            EXPECT_EQ(piece(1).left(), Game.Elapsed % 1000);
        }
    }
    std::printf("%d of 100 kills cut a write short\n", cutShort);
}

}  // namespace

// Saving onto a real full disk, into a folder mounted read-only and into a folder of another
// user: the player reads the stream's message, a file saved before under that name stays
// whole, no half-written file is left, and the game in play goes on as it was. Saving over what
// already lies at the name keeps the player's protections.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "RealFaults.h"
#include "engine/SaveLoad.h"
#include "platform/forms/PlatformError.h"
#include "support/AsNobody.h"

namespace {

using testing_support::GameView;
using testing_support::PlayedGame;
using testing_support::SmallFileSystem;
using testkit::readFile;
using testkit::TempDir;

std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::PlatformError& error) {
        return error.what();
    }
    return "no error";
}

std::size_t filesIn(const std::string& folder) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

class SaveFaults : public PlayedGame {
protected:
    // The size of this game's saved file.
    std::size_t savedSize() {
        const std::string probe = folder.file("probe.pzl");
        SaveGame(Game, probe);
        const std::size_t size = std::filesystem::file_size(probe);
        std::filesystem::remove(probe);
        return size;
    }
};

TEST_F(SaveFaults, FullDiskIsAStreamWriteErrorAndTheOldFileStaysWhole) {
    const std::size_t size = savedSize();
    // Room for the game saved before and half of it again.
    SmallFileSystem disk(size + size / 2);
    SKIP_UNLESS_MOUNTED(disk);
    const std::string file = disk.file("game.pzl");
    SaveGame(Game, file);
    const std::vector<std::uint8_t> old = readFile(file);

    Game.Elapsed = 200;
    const GameView before = view();
    EXPECT_EQ(errorOf([&] { SaveGame(Game, disk.file("game")); }), "Stream write error");
    EXPECT_EQ(readFile(file), old);
    EXPECT_EQ(filesIn(disk.path()), 1u) << "the unfinished file is removed";
    EXPECT_EQ(view(), before);

    // The game goes on: saved where there is room, it loads back as it was.
    const std::string elsewhere = folder.file("game.pzl");
    SaveGame(Game, elsewhere);
    LoadGame(Game, elsewhere);
    EXPECT_EQ(Game.Elapsed, 200);
    EXPECT_EQ(Game.Links[1][2], 1);
}

TEST_F(SaveFaults, ReadOnlyFolderCannotCreateTheFile) {
    SmallFileSystem disk(64 * 1024);
    SKIP_UNLESS_MOUNTED(disk);
    ASSERT_TRUE(disk.makeReadOnly());
    const GameView before = view();
    EXPECT_EQ(errorOf([&] { SaveGame(Game, disk.file("game")); }),
              "Cannot create file \"" + disk.file("game.pzl") + "\". Read-only file system");
    EXPECT_EQ(filesIn(disk.path()), 0u);
    EXPECT_EQ(view(), before);
}

TEST_F(SaveFaults, FolderOfAnotherUserCannotCreateTheFile) {
    const std::string locked = folder.file("locked");
    std::filesystem::create_directory(locked);
    ::chmod(folder.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    const GameView before = view();
    std::string error;
    {
        const testing_support::AsAnotherUser nobody;
        error = errorOf([&] { SaveGame(Game, locked + "/game"); });
    }
    EXPECT_EQ(error, "Cannot create file \"" + locked + "/game.pzl\". Permission denied");
    EXPECT_EQ(filesIn(locked), 0u);
    EXPECT_EQ(view(), before);
}

// What lies at the name of the saved game before the save, and what the save must leave.
struct SaveOver {
    const char* name;
    bool asNobody;  // a case of permission bits, which root writes past
    std::function<void(const TempDir&)> arrange;
    std::string refusal;  // after "Cannot create file "<game.pzl>". "; empty when it is saved
    std::function<void(const TempDir&)> verify;
};

void PrintTo(const SaveOver& save, std::ostream* out) {
    *out << save.name;
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The play time of the saved game at `path`, as a load gives it.
int elapsedIn(const std::string& path) {
    LoadGame(Game, path);
    return Game.Elapsed;
}

// The fixture's game saved at 75 seconds; the save under test is made at 200.
const SaveOver kSavesOver[] = {
    {"ReadOnlySavedGameIsRefused", true,
     [](const TempDir& folder) {
         SaveGame(Game, folder.file("game.pzl"));
         ::chmod(folder.path().c_str(), 0777);
         testing_support::giveToNobody(folder.file("game.pzl"), 0444);
     },
     "Permission denied",
     [](const TempDir& folder) {
         EXPECT_EQ(modeOf(folder.file("game.pzl")), 0444u);
         EXPECT_EQ(elapsedIn(folder.file("game.pzl")), 75);
     }},
    {"FolderIsRefused", false,
     [](const TempDir& folder) { std::filesystem::create_directory(folder.file("game.pzl")); },
     "Is a directory",
     [](const TempDir& folder) {
         EXPECT_TRUE(std::filesystem::is_empty(folder.file("game.pzl")));
     }},
    {"SavedGameInALockedFolderIsWrittenInPlace", true,
     [](const TempDir& folder) {
         SaveGame(Game, folder.file("game.pzl"));
         testing_support::giveToNobody(folder.file("game.pzl"), 0600);
         ::chmod(folder.path().c_str(), 0555);
     },
     "",
     [](const TempDir& folder) {
         EXPECT_EQ(modeOf(folder.file("game.pzl")), 0600u);
         EXPECT_EQ(elapsedIn(folder.file("game.pzl")), 200);
     }},
    {"LinkIsWrittenThrough", false,
     [](const TempDir& folder) {
         std::filesystem::create_directory(folder.file("saves"));
         SaveGame(Game, folder.file("saves/mine.pzl"));
         std::filesystem::create_symlink("saves/mine.pzl", folder.file("game.pzl"));
     },
     "",
     [](const TempDir& folder) {
         EXPECT_TRUE(std::filesystem::is_symlink(folder.file("game.pzl")));
         EXPECT_EQ(elapsedIn(folder.file("saves/mine.pzl")), 200);
     }},
};

class SaveOverAnExistingName : public SaveFaults, public ::testing::WithParamInterface<SaveOver> {};

TEST_P(SaveOverAnExistingName, KeepsThePlayersProtections) {
    const SaveOver& save = GetParam();
    ::chmod(folder.path().c_str(), 0755);
    save.arrange(folder);
    Game.Elapsed = 200;
    const GameView before = view();
    // The game in play must come through the save as it was, in whichever process saves.
    const auto saveNow = [&] {
        const std::string error = errorOf([&] { SaveGame(Game, folder.file("game")); });
        return view() == before ? error : error + ", and the game changed";
    };
    std::string outcome;
    if (save.asNobody) {
        const testing_support::NobodyRun run = testing_support::runAsNobody(saveNow);
        SKIP_UNLESS_RAN_AS_NOBODY(run);
        outcome = run.answer;
    } else {
        outcome = saveNow();
    }
    EXPECT_EQ(outcome, save.refusal.empty() ? "no error"
                                            : "Cannot create file \"" + folder.file("game.pzl") +
                                                  "\". " + save.refusal);
    save.verify(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveOverAnExistingName, ::testing::ValuesIn(kSavesOver),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

// Saving onto a real full disk, into a folder mounted read-only and into a folder of another
// user: the player reads the stream's message, a file saved before under that name stays
// whole, no half-written file is left, and the game in play goes on as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "RealFaults.h"
#include "engine/SaveLoad.h"
#include "platform/PlatformError.h"

namespace {

using testing_support::GameView;
using testing_support::PlayedGame;
using testing_support::readFile;
using testing_support::SmallFileSystem;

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

}  // namespace

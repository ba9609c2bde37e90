// Where the file dialogs start: beside the program when the player may write there, in the
// player's own folders when the program is installed where they cannot.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "engine/EngineState.h"
#include "platform/system/ProgramFolder.h"
#include "support/RecordingHost.h"
#include "support/ScopedVariable.h"
#include "testkit/TempDir.h"

namespace {

using testing_support::ScopedVariable;
using testing_support::ScriptedDialogs;
using testkit::TempDir;

// A player with a home, their user-dirs.dirs naming Russian documents and pictures folders,
// and a data folder; the windows made for a program folder given by each test.
class DialogFolders : public ::testing::Test {
protected:
    DialogFolders() {
        std::filesystem::create_directories(home.file(".config"));
        testkit::writeFile(home.file(".config/user-dirs.dirs"),
                           "XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n"
                           "XDG_PICTURES_DIR=\"$HOME/Изображения\"\n");
    }
    ~DialogFolders() override {
        windows.reset();
        platform::setProgramFolder("");
    }

    void startIn(const std::string& programFolder) {
        platform::setProgramFolder(programFolder);
        ResetEngine();
        windows = std::make_unique<ProgramWindows>();
    }

    // The folder each command's dialog starts in: "Загрузить...", "Сохранить...", "Новая игра...".
    std::array<QString, 3> startingFolders() {
        MainWindow& form = windows->main();
        std::array<QString, 3> folders;
        std::size_t next = 0;
        form.runFileDialog = [&](QFileDialog& dialog) {
            folders.at(next++) = dialog.directory().absolutePath();
            return QString();
        };
        form.onOpenGame();
        form.onSaveGame();
        form.onNewGame();
        EXPECT_EQ(next, 3u);
        return folders;
    }

    QString inHome(const char* name) const { return QString::fromStdString(home.file(name)); }

    TempDir home;
    ScopedVariable homeVariable{"HOME", home.path()};
    ScopedVariable configHome{"XDG_CONFIG_HOME", home.file(".config")};
    ScopedVariable stateHome{"XDG_STATE_HOME", home.file("state")};
    ScopedVariable dataHome{"XDG_DATA_HOME", home.file("data")};
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(DialogFolders, BesideAnOpenProgramFolderTheGameDialogStartsThere) {
    TempDir program;
    std::filesystem::create_directory(home.file("Документы"));
    startIn(program.path());
    const auto folders = startingFolders();
    EXPECT_EQ(folders[0], QString::fromStdString(program.path()));
    // Left to Qt, which starts a dialog given no folder where the last file dialog was.
    EXPECT_EQ(folders[1], QString::fromStdString(program.path()));
    EXPECT_TRUE(std::filesystem::exists(program.file("result.txt")));
    EXPECT_FALSE(std::filesystem::exists(home.file("data")));
}

// /proc takes no new files, for root too: a program folder the player cannot write.
TEST_F(DialogFolders, ForAClosedProgramFolderTheyStartInThePlayersFolders) {
    std::filesystem::create_directory(home.file("Документы"));
    std::filesystem::create_directory(home.file("Изображения"));
    startIn("/proc");
    const auto folders = startingFolders();
    EXPECT_EQ(folders[0], inHome("Документы"));
    EXPECT_EQ(folders[1], inHome("Документы"));
    EXPECT_EQ(folders[2], inHome("Изображения"));
    EXPECT_TRUE(std::filesystem::exists(home.file("data/vexlo-puzzle/result.txt")))
        << "the champions table went with the player";
}

TEST_F(DialogFolders, WithoutADocumentsFolderTheGameDialogsStartAtHome) {
    startIn("/proc");
    const auto folders = startingFolders();
    EXPECT_EQ(folders[0], QString::fromStdString(home.path()));
    EXPECT_EQ(folders[1], QString::fromStdString(home.path()));
    EXPECT_EQ(folders[2], QString::fromStdString(home.path()))
        << "no pictures folder: left to Qt, where the last file dialog was";
    EXPECT_TRUE(windows->main().pictureDialogFolder.isEmpty());
}

}  // namespace

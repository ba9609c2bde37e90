// The game in play and the player's choices come back in the next windows: closed with "Да", a
// game comes back as it was; a kept game that cannot be read is set aside without a box; a state
// folder that cannot be written costs one box and no play; the settings file gives back the
// level, the snapping distance, the window and the folders, and its defaults for what it cannot
// read.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <tuple>
#include <vector>

#include "WindowsFixture.h"
#include "app/PlayerSettings.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/SaveLoad.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/system/FolderLock.h"
#include "storage/FilePlaces.h"
#include "storage/GameKeeper.h"
#include "support/ModalAnswer.h"
#include "support/ScopedVariable.h"

namespace {

using testkit::readFile;

// What the player could tell of a game: every piece image, the turns, the links, the picture.
struct BoardView {
    int rows, cols;
    std::vector<std::tuple<int, int, int, bool, platform::Bitmap>> pieces;
    std::vector<int> rotation;
    std::vector<int> links;
    platform::Bitmap picture;
    friend bool operator==(const BoardView&, const BoardView&) = default;
};

void PrintTo(const BoardView& view, std::ostream* out) {
    *out << view.rows << " x " << view.cols << " pieces";
}

BoardView boardOf(const TGame& game) {
    BoardView view{game.Rows, game.Cols, {}, {}, {}, pictureWindow->Imag.picture()};
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            const platform::ImageControl& piece = *game.Pieces[row][col];
            view.pieces.emplace_back(piece.left(), piece.top(), piece.tag(), piece.visible(),
                                     piece.picture());
            view.rotation.push_back(game.Rotation[row][col]);
        }
    }
    for (const auto& row : game.Links) view.links.insert(view.links.end(), row.begin(), row.end());
    return view;
}

class KeptGameTest : public testing_support::WindowsFixture {
protected:
    std::string statePath(const char* name) const {
        return storage::playerStateFolder() + "/" + name;
    }

    // "Новая игра..." with a picture of this size, then "Перезапуск игры" at this level.
    void startGame(int level) {
        const std::string path = folder.file("picture.bmp");
        platform::Bitmap picture(240, 180);
        for (int y = 0; y < 180; ++y)
            for (int x = 0; x < 240; ++x) picture.setPixel(x, y, platform::Pixel(x << 12 | y));
        testkit::writeFile(path, platform::encodeBmp24(picture));
        form->runFileDialog = [path](QFileDialog&) { return QString::fromStdString(path); };
        form->onNewGame();
        Game.Level = level;
        RandSeed(5);
        form->onRestartGame();
        ASSERT_EQ(form->menuState(), kMenuPlaying);
    }

    // Closes the main window and answers "Да", which ends the application's main loop, as it
    // ends the program.
    void closeWithYes() {
        ModalAnswer answer([](QWidget* modal) {
            for (QAbstractButton* button : qobject_cast<QMessageBox*>(modal)->buttons())
                if (button->text() == "Да") QTest::mouseClick(button, Qt::LeftButton);
        });
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        QTimer::singleShot(0, form, &MainWindow::close);
        ASSERT_EQ(QApplication::exec(), 0);
        ASSERT_TRUE(answer.answered());
    }

    // The program started again: new windows over a fresh engine, in the same folders.
    void startAgain() {
        windows.reset();
        ResetEngine();
        windows = std::make_unique<ProgramWindows>();
        form = &windows->main();
    }

    // Waits until the windows have shown a message, for at most two seconds.
    bool messageShown() {
        return QTest::qWaitFor([&] { return !dialogs.messages.empty(); }, 2000);
    }
};

TEST_F(KeptGameTest, AGameClosedWithYesComesBackInTheNextWindows) {
    startGame(2);
    // Played a little: a group joined and moved, a piece turned, time on the clock.
    SetLink(Game, 1, 2, 1);
    MoveGroup(Game, 1, 37, -12, true);
    RotateGroup(Game, 5);
    Game.Elapsed = 754;
    Game.Level = 0;  // chosen for the next game: the game in play counts for it now
    const BoardView before = boardOf(Game);
    closeWithYes();

    startAgain();
    EXPECT_EQ(boardOf(Game), before);
    EXPECT_NEAR(Game.Elapsed, 754, 1);
    EXPECT_EQ(Game.Level, 0);
    EXPECT_EQ(Game.Count, Game.Rows * Game.Cols);
    EXPECT_FALSE(Game.Stopped);
    EXPECT_TRUE(form->playClock.isActive());
    EXPECT_EQ(form->menuState(), kMenuAfterLoad);
    EXPECT_TRUE(dialogs.messages.empty());

    // Kept on from there: a turn is written, and the end of the game removes it.
    RotateGroup(Game, 7);
    form->boardChanged();
    form->keeper().waitIdle();
    const BoardView turned = boardOf(Game);
    form->onStopGame();
    form->keeper().waitIdle();
    EXPECT_FALSE(std::filesystem::exists(statePath(storage::kKeptGameFile)));
    startAgain();
    EXPECT_EQ(form->menuState(), kMenuAtStartUp);
    EXPECT_NE(boardOf(Game), turned);
}

TEST_F(KeptGameTest, AKeptGameThatCannotBeReadIsSetAsideWithoutABox) {
    startGame(1);
    closeWithYes();
    std::vector<std::uint8_t> bytes = readFile(statePath(storage::kKeptGameFile));
    bytes.resize(bytes.size() / 2);
    testkit::writeFile(statePath(storage::kKeptGameFile), bytes);

    ModalAnswer anyBox([](QWidget* modal) { modal->close(); });
    startAgain();
    QCoreApplication::processEvents();
    EXPECT_FALSE(anyBox.answered());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form->menuState(), kMenuAtStartUp);
    EXPECT_FALSE(form->playClock.isActive());
    EXPECT_FALSE(std::filesystem::exists(statePath(storage::kKeptGameFile)));
    EXPECT_EQ(readFile(statePath("kept-game.pzl.damaged")), bytes);
}

TEST_F(KeptGameTest, AStateFolderThatCannotBeWrittenCostsOneBoxAndNoPlay) {
    // The state folder's base is a file: nothing can be made in it, for root too.
    testkit::writeFile(folder.file("not-a-folder"), std::string("x"));
    testing_support::ScopedVariable state("XDG_STATE_HOME", folder.file("not-a-folder"));
    startAgain();
    startGame(1);
    ASSERT_TRUE(messageShown());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].find("Игра не сохраняется"), std::string::npos);
    EXPECT_NE(dialogs.messages[0].find("Not a directory"), std::string::npos);

    // Later failures go to the standard error stream only; the game plays on.
    MoveGroup(Game, 3, 20, 20, true);
    form->boardChanged();
    form->onRestartGame();
    form->keeper().waitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(form->menuState(), kMenuPlaying);
    EXPECT_TRUE(form->playClock.isActive());
}

// Resumed before the windows are shown, a game larger than the view is fitted to the window as
// "Загрузить..." fits it in the shown window.
TEST_F(KeptGameTest, AResumedGameIsShownAsALoadedGameIs) {
    const std::string path = folder.file("large.bmp");
    testkit::writeFile(path, platform::encodeBmp24(platform::Bitmap(1800, 1300, 0x336699)));
    form->runFileDialog = [path](QFileDialog&) { return QString::fromStdString(path); };
    dialogs.yesNoAnswers = {false};  // kept whole
    form->onNewGame();
    form->onRestartGame();
    SaveGame(Game, folder.file("saved.pzl"));
    closeWithYes();

    startAgain();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const double resumed = form->boardView()->zoom();
    EXPECT_LT(resumed, 1.0);
    form->runFileDialog = [&](QFileDialog&) {
        return QString::fromStdString(folder.file("saved.pzl"));
    };
    form->onOpenGame();
    EXPECT_EQ(form->boardView()->zoom(), resumed);
}

// While another copy of the program holds the state folder, these windows neither resume its
// game nor write over it.
TEST_F(KeptGameTest, WhileAnotherCopyRunsItsKeptGameIsLeftAlone) {
    startGame(1);
    closeWithYes();
    const std::vector<std::uint8_t> kept = readFile(statePath(storage::kKeptGameFile));

    windows.reset();
    const platform::FolderLock otherCopy(storage::playerStateFolder());
    ASSERT_EQ(otherCopy.state(), platform::FolderLock::State::Held);
    startAgain();
    EXPECT_EQ(form->menuState(), kMenuAtStartUp);
    startGame(2);
    form->onStopGame();
    startGame(0);
    closeWithYes();
    EXPECT_EQ(readFile(statePath(storage::kKeptGameFile)), kept);
}

TEST_F(KeptGameTest, TheSettingsComeBackInTheNextWindows) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    Game.Level = 2;
    Game.SnapDistance = 55;
    form->resize(700, 500);
    form->move(40, 30);
    // The folders of the last picture and of the last saved game.
    const std::string pictures = folder.file("pictures"), games = folder.file("games");
    std::filesystem::create_directories(pictures);
    std::filesystem::create_directories(games);
    form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(pictures + "/x.bmp"); };
    form->onNewGame();
    form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(games + "/a.pzl"); };
    form->onSaveGame();
    dialogs.messages.clear();
    closeWithYes();

    startAgain();
    EXPECT_EQ(Game.Level, 2);
    EXPECT_EQ(Game.SnapDistance, 55);
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_EQ(form->pictureDialogFolder, QString::fromStdString(pictures));
    EXPECT_EQ(form->openDialogFolder, QString::fromStdString(games));
    EXPECT_EQ(form->saveDialogFolder, QString::fromStdString(games));
}

// What the file cannot give is the default of the first run.
TEST_F(KeptGameTest, DamagedAndOutOfRangeSettingsGiveTheDefaults) {
    const QSize firstSize = form->size();
    struct Case {
        const char* file;
        int level, snapDistance, rows;
    };
    for (const Case& c : {
             Case{"[game]\nlevel=2\nsnapDistance=100\nrows=16\n", 2, 100, 16},
             Case{"[game]\nlevel=0\nsnapDistance=1\nrows=0\n", 0, 1, 0},
             Case{"[game]\nlevel=1\nsnapDistance=20\nrows=7\n", 1, 20, 0},
             Case{"[game]\nlevel=3\nsnapDistance=0\nrows=17\n", 1, 20, 0},
             Case{"[game]\nlevel=-1\nsnapDistance=101\nrows=-1\n", 1, 20, 0},
             Case{"[game]\nlevel=easy\nsnapDistance=1e1\nrows=\n", 1, 20, 0},
             Case{"\x01\xff\xfe\n[window]\ngeometry=@ByteArray(junk)\nlevel=2\n", 1, 20, 0},
         }) {
        std::filesystem::create_directories(storage::playerConfigFolder());
        testkit::writeFile(storage::settingsPath(), std::string(c.file));
        startAgain();
        EXPECT_EQ(Game.Level, c.level) << c.file;
        EXPECT_EQ(Game.SnapDistance, c.snapDistance) << c.file;
        EXPECT_EQ(Game.ChosenRows, c.rows) << c.file;
        EXPECT_EQ(form->size(), firstSize) << c.file;
        const QSettings file(QString::fromStdString(storage::settingsPath()), QSettings::IniFormat);
        EXPECT_EQ(readGameSettings(file, {}), (StoredGameSettings{c.level, c.snapDistance, c.rows}))
            << c.file;
    }
}

}  // namespace

/*
 * Tests the main window through a fixture that supplies the window (`form`), its picture, settings
 * and champions windows, a temporary `folder`, recorded `dialogs` and the shared `Game` state.
 * File dialogs are never shown: each test sets `form->runFileDialog` to a lambda that returns the
 * path to open or save. Real modal windows are answered by a `ModalAnswer` callback that receives
 * the open modal widget and must close or answer it. The last test builds `ProgramWindows` itself,
 * with the program folder pointed at its own temporary directory and reset afterwards.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/ChampionsWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "app/windows/SettingsDialog.h"
#include "engine/EngineState.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/system/ProgramFolder.h"
#include "support/ModalAnswer.h"
#include "support/RecordingHost.h"
#include "testkit/TempDir.h"

namespace {

using testkit::TempDir;

class MainWindowTest : public testing_support::WindowsFixture {
protected:
    // Chooses `path` in the picture-open dialog of "Новая игра...".
    void loadPicture(const std::string& path) {
        // The flag proves that `onNewGame` really ran the file dialog rather than returning early;
        // the dialog must also offer five name filters.
        bool asked = false;
        form->runFileDialog = [&](QFileDialog& dialog) {
            asked = true;
            EXPECT_EQ(dialog.nameFilters().size(), 5);
            return QString::fromStdString(path);
        };
        form->onNewGame();
        EXPECT_TRUE(asked);
    }

    // Writes a single-colour 24-bit BMP of the given size into the temporary folder and returns
    // its full path.
    std::string writeBmp(const std::string& name, int width, int height) {
        const std::string path = folder.file(name);
        testkit::writeFile(path, platform::encodeBmp24(platform::Bitmap(width, height, 0x3366CC)));
        return path;
    }
};

TEST_F(MainWindowTest, StartsIdleWithItsCaptionSizeAndMenu) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), "Vexlo Puzzle");
    EXPECT_EQ(form->scrollBox->size(), QSize(795, 565));
    EXPECT_EQ(form->menuState(), kMenuAtStartUp);
    EXPECT_FALSE(form->playClock.isActive());
    EXPECT_EQ(form->playClock.interval(), 1000);
    // The board keeps its full stacking order of `kMaxPieces` even before any game is started.
    EXPECT_EQ(form->board().stackingOrder().size(), std::size_t(kMaxPieces));

    QStringList menus;
    for (QAction* menu : form->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"&Файл", "&Сервис", "&Помощь"}));
    struct Item {
        QAction* action;
        const char* caption;
        QKeySequence shortcut;
    };
    // Each action's caption and shortcut are checked; a shortcut mismatch names the caption, and
    // an empty `QKeySequence` means the item has no shortcut.
    for (const Item& item : {
             Item{form->newGameAction, "Новая игра...", QKeySequence("Ctrl+N")},
             Item{form->restartAction, "Перезапуск игры", QKeySequence("Ctrl+B")},
             Item{form->stopAction, "Закончить игру", QKeySequence("Ctrl+E")},
             Item{form->openAction, "Загрузить...", QKeySequence("Ctrl+O")},
             Item{form->saveAction, "Сохранить...", QKeySequence("Ctrl+S")},
             Item{form->exitAction, "&Выход", QKeySequence("Ctrl+F4")},
             Item{form->settingsAction, "&Настройки...", QKeySequence("Ctrl+A")},
             Item{form->pictureAction, "Картинка", QKeySequence()},
             Item{form->helpAction, "&Справка", QKeySequence("F1")},
             Item{form->championsAction, "&Таблица чемпионов...", QKeySequence("Ctrl+C")},
             Item{form->aboutAction, "&О программе...", QKeySequence()},
         }) {
        EXPECT_EQ(item.action->text(), QString::fromUtf8(item.caption));
        EXPECT_EQ(item.action->shortcut(), item.shortcut) << item.caption;
    }
}

TEST_F(MainWindowTest, LoadingAPictureEnablesRestartAndStopReturnsThere) {
    loadPicture(writeBmp("photo.bmp", 64, 48));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(pictureWindow->Imag.width(), 64);
    EXPECT_EQ(pictureWindow->Imag.height(), 48);
    EXPECT_EQ(form->menuState(), kMenuIdle);

    // The playing state is set up by hand, with the menu, the clock and one visible piece, so that
    // stopping has something to undo.
    form->SetMenuState(kMenuPlaying);
    form->setClockEnabled(true);
    Game.Pieces[1][1]->setVisible(true);
    // Stopping must return the menu to idle, stop the clock and hide the pieces.
    form->onStopGame();
    EXPECT_EQ(form->menuState(), kMenuIdle);
    EXPECT_FALSE(form->playClock.isActive());
    EXPECT_FALSE(Game.Pieces[1][1]->visible());
}

TEST_F(MainWindowTest, APictureIsToldByItsContentNotItsName) {
    // A directory named "holiday.JPG" puts ".JPG" into the BMP's path, so a loader that went by
    // the path's text would take it for a JPEG.
    std::filesystem::create_directory(folder.file("holiday.JPG"));
    loadPicture(writeBmp("holiday.JPG/photo.bmp", 30, 20));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(pictureWindow->Imag.width(), 30);

    const std::string jpeg = folder.file("picture.bmp");
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // Next comes a JPEG saved under a ".bmp" name, then a PNG under a ".jpg" name; each must load
    // by its bytes.
    ASSERT_TRUE(image.save(QString::fromStdString(jpeg), "JPG"));
    loadPicture(jpeg);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(pictureWindow->Imag.width(), 40);
    EXPECT_EQ(pictureWindow->Imag.height(), 24);

    const std::string png = folder.file("renamed.jpg");
    QImage flat(36, 22, QImage::Format_RGB32);
    flat.fill(Qt::darkRed);
    ASSERT_TRUE(flat.save(QString::fromStdString(png), "PNG"));
    loadPicture(png);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(pictureWindow->Imag.width(), 36);
    EXPECT_EQ(pictureWindow->Imag.height(), 22);
}

TEST_F(MainWindowTest, APictureThatFailsToLoadChangesNothing) {
    loadPicture(writeBmp("good.bmp", 50, 40));
    form->SetMenuState(kMenuPlaying);
    form->setClockEnabled(true);
    Game.Pieces[1][1]->setVisible(true);
    // The version number changes whenever the picture is replaced, so comparing it later shows
    // whether a failed load touched the picture.
    const std::uint64_t pictureVersion = pictureWindow->Imag.pictureVersion();

    const std::string damaged = folder.file("damaged.jpg");
    testkit::writeFile(damaged, std::string("\xFF\xD8\xFF\xE0 not really a jpeg", 22));
    const std::string other = folder.file("notes.bmp");
    testkit::writeFile(other, std::string("plain text, not a picture"));
    // A PNG cut short in its pixel data.
    const std::string png = folder.file("damaged.png");
    QImage gradient(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gradient.setPixel(x, y, qRgb(4 * x, 4 * y, 255 - 2 * x));
    ASSERT_TRUE(gradient.save(QString::fromStdString(png), "PNG"));
    std::vector<std::uint8_t> pngBytes = testkit::readFile(png);
    // Keeping two thirds of the bytes leaves the signature and header intact but cuts into the
    // pixel data, so only decoding can fail.
    pngBytes.resize(pngBytes.size() * 2 / 3);
    testkit::writeFile(png, pngBytes);
    // Why, on a second line in Russian.
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {damaged, "Ошибка загрузки изображения\nфайл повреждён"},
        {other, "Ошибка загрузки изображения\nне картинка"},
        {folder.file("missing.bmp"), "Ошибка загрузки изображения\nфайл не открывается"},
        {png, "Ошибка загрузки изображения\nфайл повреждён"},
    };
    // Each bad file must give exactly one message and leave the picture, menu state, clock and
    // pieces as they were; clearing the messages lets the next case count from zero.
    for (const auto& [path, message] : cases) {
        loadPicture(path);
        ASSERT_EQ(dialogs.messages.size(), 1u) << path;
        EXPECT_EQ(dialogs.messages.back(), message);
        dialogs.messages.clear();
        EXPECT_EQ(pictureWindow->Imag.pictureVersion(), pictureVersion);
        EXPECT_EQ(form->menuState(), kMenuPlaying);
        EXPECT_TRUE(form->playClock.isActive());
        EXPECT_TRUE(Game.Pieces[1][1]->visible());
    }
}

TEST_F(MainWindowTest, TheClockTickShowsThePlayTimeInTheCaption) {
    // One tick adds a second: 61 becomes 62 seconds, which the caption shows as 00:01:02.
    Game.Elapsed = 61;
    form->onClockTick();
    EXPECT_EQ(Game.Elapsed, 62);
    EXPECT_EQ(form->windowTitle(), "Vexlo Puzzle - 00:01:02");
    form->onStopGame();
    // Stopping the game leaves the last time in the caption.
    EXPECT_EQ(form->windowTitle(), "Vexlo Puzzle - 00:01:02");
}

TEST_F(MainWindowTest, AnsweringNoToTheCloseQuestionKeepsEverythingRunning) {
    form->show();
    form->setClockEnabled(true);
    QString question;
    // Escape on the box declines the question, so the window stays shown and the clock keeps
    // running.
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        question = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        QTest::keyClick(box, Qt::Key_Escape);
    });
    form->onExit();
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(question, "Вы действительно хотите выйти?");
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->playClock.isActive());
}

// "Да" ends the program at once: the application's main loop ends with 0, as main returns it,
// and the close does not go on.
TEST_F(MainWindowTest, AnsweringYesToTheCloseQuestionEndsTheProgram) {
    form->show();
    QString defaultButton;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "no message box";
            modal->close();
            return;
        }
        // The default button's text is recorded before "Да" is clicked.
        defaultButton = box->defaultButton()->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == "Да") QTest::mouseClick(button, Qt::LeftButton);
    });
    // Should "Да" fail to end it, the loop ends with 1 after a while instead of waiting forever.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // The give-up timer fires after 10 seconds and ends the loop with 1, which fails the check
    // below instead of hanging the test run.
    giveUp.start(10000);
    // `onExit` is posted with a zero delay so that it runs inside `exec`, where answering "Да" can
    // end the loop with 0.
    QTimer::singleShot(0, form, &MainWindow::onExit);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(answer.answered());
    EXPECT_EQ(defaultButton, "Да");
    // The window is still visible because ending the loop does not close it.
    EXPECT_TRUE(form->isVisible());
}

// The clock's ticks come through the message loop, which a modal window runs too.
TEST_F(MainWindowTest, ThePlayClockCountsOnWhileADialogIsOpen) {
    form->show();
    form->setClockEnabled(true);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"About box", [this] { form->onAbout(); }},
        {"settings dialog", [this] { form->onSettings(); }},
        {"champions window", [this] { form->onChampions(); }},
    };
    for (const auto& [dialog, command] : commands) {
        // Each dialog starts from the elapsed time at that moment, so ticks counted during an
        // earlier dialog do not count.
        const int before = Game.Elapsed;
        bool ticked = false;
        ModalAnswer answer([&](QWidget* modal) {
            // `qWaitFor` keeps the event loop running for up to 3000 ms while the modal is open;
            // with a 1000 ms clock at least one tick should arrive.
            ticked = QTest::qWaitFor([&] { return Game.Elapsed > before; }, 3000);
            modal->close();
        });
        command();
        EXPECT_TRUE(answer.answered()) << dialog;
        EXPECT_TRUE(ticked) << dialog;
        EXPECT_TRUE(form->playClock.isActive()) << dialog;
    }
}

// The settings dialog counts the pieces of the picture loaded, and the size chosen there is
// the size "Перезапуск игры" cuts; a size the picture cannot give is refused with the reason.
TEST_F(MainWindowTest, TheSizeChosenInTheSettingsIsTheSizeOfTheNextGame) {
    loadPicture(writeBmp("four-by-three.bmp", 1024, 768));
    QString chosen;
    ModalAnswer choose([&](QWidget* modal) {
        ASSERT_EQ(modal, settingsDialog);
        EXPECT_EQ(settingsDialog->sizeBox->currentText(), "по уровню");
        // The size box entry is found by its data, a row count of 12; for this 4:3 picture it is
        // shown as 12 rows of 16, that is 192 pieces.
        settingsDialog->sizeBox->setCurrentIndex(settingsDialog->sizeBox->findData(12));
        chosen = settingsDialog->sizeBox->currentText();
        QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
    });
    form->onSettings();
    EXPECT_EQ(chosen, "12 рядов — 192 детали");
    // OK stores the choice in `Game.ChosenRows`, and the next restart cuts 12 rows by 16 columns.
    EXPECT_EQ(Game.ChosenRows, 12);
    form->onRestartGame();
    EXPECT_EQ(Game.Rows, 12);
    EXPECT_EQ(Game.Cols, 16);

    // Setting the rows directly skips the dialog; 16 rows is a size this picture cannot be cut
    // into, so the restart is refused with a message box.
    Game.ChosenRows = 16;
    QString error;
    ModalAnswer refuse([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        error = box->text();
        box->accept();
    });
    form->onRestartGame();
    EXPECT_TRUE(error.startsWith("Картинку нельзя разрезать на 16 рядов: ")) << error.toStdString();
    EXPECT_TRUE(error.endsWith("Выберите другой размер в настройках.")) << error.toStdString();
    // The game in play goes on as it was.
    EXPECT_EQ(Game.Rows, 12);
    EXPECT_FALSE(Game.Stopped);
}

// "&Таблица чемпионов..." reads the records of chosen sizes from the player's data folder.
TEST_F(MainWindowTest, TheChampionsWindowShowsTheRecordsOfChosenSizes) {
    std::filesystem::create_directories(folder.file("data/vexlo-puzzle"));
    // The record line "12 1 754 Игрок" must appear as "12 рядов, средний" and " 00:12:34 Игрок":
    // 754 seconds is 12 × 60 + 34.
    testkit::writeFile(folder.file("data/vexlo-puzzle/size-records.txt"), "12 1 754 Игрок\n");
    QStringList shown;
    ModalAnswer answer([&](QWidget* modal) {
        ASSERT_EQ(modal, championsWindow);
        EXPECT_TRUE(championsWindow->sizeGrid->isVisible());
        shown << championsWindow->sizeCellText(0, 1) << championsWindow->sizeCellText(1, 1);
        modal->close();
    });
    form->onChampions();
    EXPECT_EQ(shown, QStringList({"12 рядов, средний", " 00:12:34 Игрок"}));
}

// Uses no fixture, because the error must appear while the program's windows are being built.
TEST(MainWindowStartUp, AChampionsFileErrorIsShownAndTheWindowComesUpUsable) {
    TempDir folder;
    const testing_support::FreshPlayerFolders playerFolders;
    platform::setProgramFolder(folder.path());
    // A directory named "result.txt" stands where the champions file is expected, so reading it
    // fails.
    std::filesystem::create_directory(folder.file("result.txt"));
    // The engine is reset before the windows are built, so the level and snap distance checked
    // below come from its start-up values.
    ResetEngine();
    QString error;
    ModalAnswer answer([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        error = box->text();
        EXPECT_EQ(box->windowTitle(), "VexloPuzzle");
        box->accept();
    });
    {
        ProgramWindows windows;
        // The answer is checked right after construction, which shows that the error box opened
        // while `ProgramWindows` was being built.
        EXPECT_TRUE(answer.answered());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(windows.main().menuState(), kMenuAtStartUp);
        EXPECT_EQ(windows.main().board().stackingOrder().size(), std::size_t(kMaxPieces));
        EXPECT_EQ(Game.Level, 1);
        EXPECT_EQ(Game.SnapDistance, 20);
    }
    // Clearing the program folder keeps later tests from using this test's temporary directory.
    platform::setProgramFolder("");
}

}  // namespace

// A tour of the program's windows for the README's screenshots. The application is set up as
// the program sets it up; the games are played through the board view's mouse as the window
// tests play them. Before each picture the tour prints
//     SHOT <name> <window id>
// and waits, with the window live, for a line on its input; scripts/screenshots.sh takes the
// picture and sends that line.
//
// Usage: screenshot-tour <picture for the hard game> <small picture for an easy game to win>
//                        [large photograph: the offer to reduce it, the game of it reduced,
//                         in the window's first size and maximised with the zoom's menu open,
//                         a game of it whole in a maximised window, and a game of 192 pieces
//                         of it reduced, in the maximised window]

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <cstdio>
#include <iostream>
#include <random>
#include <string>

#include "app/ProgramWindows.h"
#include "app/windows/AboutBox.h"
#include "app/windows/ChampionsWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "app/windows/SettingsDialog.h"
#include "engine/Game.h"
#include "engine/Random.h"
#include "platform/system/ProgramFolder.h"
#include "support/BoardPlayer.h"
#include "support/ModalAnswer.h"

namespace {

using testing_support::BoardPlayer;

// Runs the event loop until a line arrives on the input (or it ends).
void waitForGo() {
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    QObject::connect(&input, &QSocketNotifier::activated, &loop, [&] {
        std::string line;
        std::getline(std::cin, line);
        loop.quit();
    });
    loop.exec();
}

// Lets Qt paint the window, then asks for its picture. The script finds the window's frame
// from its id: the window manager frames it a moment after Qt learns of it. Given `area`, a
// rectangle of the screen, the picture is of that alone.
void shoot(const char* name, QWidget& window, QRect area = {}) {
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "%s: the window was not shown in time\n", name);
    QTest::qWait(500);
    std::printf("SHOT %s %llu", name, static_cast<unsigned long long>(window.winId()));
    if (!area.isEmpty())
        std::printf(" %dx%d+%d+%d", area.width(), area.height(), area.x(), area.y());
    std::printf("\n");
    std::fflush(stdout);
    waitForGo();
}

// Shows a modal window through `open` and runs `inside` in its loop once it is up.
void whileModal(const std::function<void()>& open, const std::function<void(QWidget*)>& inside) {
    ModalAnswer answer([&](QWidget* modal) { inside(modal); });
    open();
}

// Answers the end of a won game: the message box and the champion's name.
class EndOfGameAnswers {
public:
    explicit EndOfGameAnswers(QString name) : name_(std::move(name)) {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* input = qobject_cast<QInputDialog*>(modal)) {
                input->setTextValue(name_);
                input->accept();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
            }
        });
        timer_.start();
    }

private:
    QString name_;
    QTimer timer_;
};

void loadPicture(MainWindow& form, const QString& path) {
    form.runFileDialog = [&](QFileDialog&) { return path; };
    form.onNewGame();
}

// Clicks a level in the settings dialog.
void chooseLevel(int level) {
    QRadioButton* item = settingsDialog->levelButtons[std::size_t(level)];
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

// The first easy game after start-up deals every piece at the board's origin: the picture goes
// together beside them, and pieces in the way are set aside to the right. The play clock is set
// so that the champion's time reads 00:12:34.
bool winEasyGame(MainWindow& form, const QString& picture) {
    loadPicture(form, picture);
    whileModal([&] { form.onSettings(); },
               [&](QWidget*) {
                   chooseLevel(0);
                   QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
               });
    RandSeed(3);
    form.onRestartGame();
    const int side = BoardPlayer::piece(1).width();
    const int s = Game.PicHeight / Game.Rows;
    const int solvedRight = side + 40 + (Game.Cols - 1) * s + side;
    BoardPlayer player(*form.boardView(), *form.scrollBox, {side + 40, 20},
                       QRect(solvedRight + 30, 20, 795 - solvedRight - 40, 500));
    if (!player.placeAnchor()) return false;
    EndOfGameAnswers answers(QStringLiteral("Алиса"));
    for (;;) {
        Game.Elapsed = 754;
        const int placed = player.placeNext();
        if (placed == 0) return true;
        if (placed < 0) return false;
    }
}

// Moves every piece that reaches into the top band of the board, topmost first, to a random
// place below it, as a player clears room to put the picture together.
void clearBand(BoardPlayer& player, int bandBottom, QSize room) {
    std::mt19937 random(7);
    for (bool moved = true; moved;) {
        moved = false;
        const auto& order = Game.Board->stackingOrder();
        for (auto it = order.rbegin(); it != order.rend() && !moved; ++it) {
            const platform::ImageControl& piece = **it;
            const int index = piece.tag();
            if (!piece.visible() || index < 1 || index > Game.Count || piece.top() >= bandBottom)
                continue;
            const auto at = player.pressPoint(index, false);
            if (!at) continue;
            std::uniform_int_distribution<int> x(5, room.width() - piece.width() - 5);
            std::uniform_int_distribution<int> y(bandBottom + 5,
                                                 room.height() - piece.height() - 5);
            player.drag(index, *at, {x(random), y(random)});
            moved = true;
        }
    }
}

// A hard game of the picture with its top three rows put together, the rest lying below.
bool halfSolveHardGame(MainWindow& form, const QString& picture) {
    loadPicture(form, picture);
    whileModal([&] { form.onSettings(); },
               [&](QWidget*) {
                   chooseLevel(2);
                   shoot("settings-dialog", *settingsDialog);
                   QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
               });
    RandSeed(11);
    form.onRestartGame();
    const int side = BoardPlayer::piece(1).width();
    const int s = Game.PicHeight / Game.Rows;
    const QSize room = form.scrollBox->viewport()->size();
    const int bandBottom = 10 + (Game.Rows / 2 - 1) * s + side + 10;
    BoardPlayer player(*form.boardView(), *form.scrollBox, {10, 10},
                       QRect(5, bandBottom + 5, room.width() - 10, room.height() - bandBottom));
    clearBand(player, bandBottom, room);
    if (!player.placeAnchor()) return false;
    while (int(BoardPlayer::groupOf(1).size()) < Game.Count / 2)
        if (player.placeNext() <= 0) return false;
    // The clock as a player's would read; the caption shows it at the next tick.
    Game.Elapsed = 1234;
    QTest::qWait(1200);
    return true;
}

// Ctrl and the wheel, `notches` towards the player, at a point of the board's viewport.
void zoomWithWheel(MainWindow& form, QPoint viewportPoint, int notches) {
    BoardView& view = *form.boardView();
    for (int notch = 0; notch < notches; ++notch) {
        const QPointF at(view.mapFrom(form.scrollBox->viewport(), viewportPoint));
        QWheelEvent wheel(at, view.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &wheel);
    }
}

// A photograph larger than the screen: the offer to reduce it, answered "Да", and the medium
// game built of the reduced picture.
bool reduceLargePhoto(MainWindow& form, const QString& photo) {
    whileModal([&] { form.onSettings(); },
               [&](QWidget*) {
                   chooseLevel(1);
                   QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
               });
    bool asked = false;
    whileModal([&] { loadPicture(form, photo); },
               [&](QWidget* modal) {
                   auto* box = qobject_cast<QMessageBox*>(modal);
                   if (!box) return;
                   asked = true;
                   shoot("reduce-question", *box);
                   QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
               });
    if (!asked || !form.restartAction->isEnabled()) return false;
    RandSeed(5);
    form.onRestartGame();
    QTest::qWait(1200);  // the first tick of the clock, in the caption
    shoot("medium-game-after-yes", form);
    return true;
}

// Opens "Сервис" and its "Масштаб" from the menu bar, as the keyboard does.
void openZoomMenu(MainWindow& form) {
    QMenu* service = nullptr;
    for (QAction* menu : form.menuBar()->actions())
        if (menu->menu() && menu->menu()->actions().contains(form.zoomMenu->menuAction()))
            service = menu->menu();
    if (!service) return;
    form.menuBar()->setActiveAction(service->menuAction());
    QTest::qWait(300);
    service->setActiveAction(form.zoomMenu->menuAction());
    QTest::keyClick(service, Qt::Key_Right);
    QTest::qWait(300);
}

// In the maximised window, the medium game of the photograph reduced to the screen ("Да"):
// every piece in sight as it opens; then the zoom's menu open over it.
bool showReducedGameMaximised(MainWindow& form, const QString& photo) {
    form.showMaximized();
    QTest::qWait(1000);
    whileModal([&] { loadPicture(form, photo); },
               [&](QWidget* modal) {
                   if (auto* box = qobject_cast<QMessageBox*>(modal))
                       QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
               });
    if (!form.restartAction->isEnabled()) return false;
    RandSeed(8);
    form.onRestartGame();
    Game.Elapsed = 41;
    QTest::qWait(1200);  // the clock's tick, and the zoom's badge gone
    shoot("medium-game-maximised", form);
    openZoomMenu(form);
    // The corner of the window with the menus open, and some of the board below them.
    const QRect menus = form.zoomMenu->geometry();
    const QPoint corner = form.mapToGlobal(QPoint(0, 0));
    shoot("zoom-menu", form,
          QRect(corner, QPoint(menus.right() + 160, menus.bottom() + 120))
              .intersected(form.screen()->geometry()));
    QTest::keyClick(form.zoomMenu, Qt::Key_Escape);
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QTest::qWait(300);
    return true;
}

// A medium game of a large photograph kept whole ("Нет" to the offer to reduce it) in the
// maximised window: fitted, then zoomed in at the pointer; and the whole picture in its window.
bool showLargeGame(MainWindow& form, const QString& photograph) {
    form.showMaximized();
    QTest::qWait(1000);
    whileModal([&] { loadPicture(form, photograph); },
               [&](QWidget* modal) {
                   if (auto* box = qobject_cast<QMessageBox*>(modal))
                       QTest::mouseClick(box->escapeButton(), Qt::LeftButton);
               });
    whileModal([&] { form.onSettings(); },
               [&](QWidget*) {
                   chooseLevel(1);
                   QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
               });
    RandSeed(5);
    form.onRestartGame();
    if (Game.Count == 0) return false;
    Game.Elapsed = 95;
    QTest::qWait(1200);
    shoot("large-game-fitted", form);
    const QPoint pointer(form.scrollBox->viewport()->width() * 2 / 5,
                         form.scrollBox->viewport()->height() * 2 / 5);
    QCursor::setPos(form.scrollBox->viewport()->mapToGlobal(pointer));
    zoomWithWheel(form, pointer, 3);
    QTest::qWait(1500);  // the reduced images of the new zoom are made in the background
    shoot("large-game-zoomed", form);
    whileModal([&] { form.onPicture(); },
               [&](QWidget*) {
                   shoot("picture-window-fitted", *pictureWindow);
                   pictureWindow->close();
               });
    return true;
}

// The photograph reduced to the maximised window's screen ("Да"), cut in 12 rows, the size
// chosen in the settings with the medium level: 192 pieces, shown as the board opens them.
bool showSizedGame(MainWindow& form, const QString& photograph) {
    whileModal([&] { loadPicture(form, photograph); },
               [&](QWidget* modal) {
                   if (auto* box = qobject_cast<QMessageBox*>(modal))
                       QTest::mouseClick(box->defaultButton(), Qt::LeftButton);
               });
    QString size;
    whileModal([&] { form.onSettings(); },
               [&](QWidget*) {
                   chooseLevel(1);
                   QComboBox& sizes = *settingsDialog->sizeBox;
                   sizes.setCurrentIndex(sizes.findData(12));
                   size = sizes.currentText();
                   QTest::mouseClick(settingsDialog->okButton, Qt::LeftButton);
               });
    std::fprintf(stderr, "size chosen: %s\n", size.toUtf8().constData());
    RandSeed(8);
    form.onRestartGame();
    if (Game.Count != 192) return false;
    Game.Elapsed = 42;
    QTest::qWait(1200);
    shoot("size-192-game", form);
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    initializeApplication();
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <picture for the hard game> <small picture> [photograph]\n",
                     argv[0]);
        return 2;
    }
    // The champions table of the tour, and the records of chosen sizes, stay out of the
    // program's own folder and the player's, and the tour starts as a first run, its games and
    // settings kept out of the player's own folders.
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path().toStdString());
    qputenv("XDG_DATA_HOME", (folder.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_STATE_HOME", (folder.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder.path() + QStringLiteral("/config")).toLocal8Bit());
    ProgramWindows windows;
    MainWindow& form = windows.main();
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the main window was not shown\n");
        return 1;
    }

    if (!winEasyGame(form, QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "the easy game could not be won\n");
        return 1;
    }
    if (!halfSolveHardGame(form, QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "the hard game could not be half solved\n");
        return 1;
    }
    shoot("hard-game-half-solved", form);
    whileModal([&] { form.onChampions(); },
               [&](QWidget*) {
                   shoot("champions-window", *championsWindow);
                   QTest::mouseClick(championsWindow->closeButton, Qt::LeftButton);
               });
    whileModal([&] { form.onAbout(); },
               [&](QWidget* modal) {
                   auto* box = qobject_cast<AboutBox*>(modal);
                   if (!box) return;
                   shoot("about-box", *box);
                   QTest::mouseClick(box->okButton, Qt::LeftButton);
               });
    if (argc == 4 && !reduceLargePhoto(form, QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "the photograph was not offered for reduction\n");
        return 1;
    }
    if (argc == 4 && !showReducedGameMaximised(form, QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "the reduced game could not be shown maximised\n");
        return 1;
    }
    if (argc == 4 && !showLargeGame(form, QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "the large game could not be shown\n");
        return 1;
    }
    if (argc == 4 && !showSizedGame(form, QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "the game of 192 pieces could not be shown\n");
        return 1;
    }
    std::printf("DONE\n");
    return 0;
}

#include "app/windows/MainWindow.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/ApplicationTitle.h"
#include "app/DialogFolders.h"
#include "app/ProgramWindows.h"
#include "app/QtDialogs.h"
#include "app/QtText.h"
#include "app/ScreenRoom.h"
#include "app/help/HelpViewer.h"
#include "app/pictures/NewGamePicture.h"
#include "app/windows/AboutBox.h"
#include "app/windows/ChampionsWindow.h"
#include "app/windows/PictureOpenDialog.h"
#include "app/windows/PictureWindow.h"
#include "app/windows/ProgramIcon.h"
#include "app/windows/ProgressWindow.h"
#include "app/windows/SettingsDialog.h"
#include "engine/Cutting.h"
#include "engine/EngineState.h"
#include "engine/Random.h"
#include "engine/SaveLoad.h"
#include "engine/StartGame.h"
#include "platform/system/LargeMemory.h"
#include "platform/system/ProgramFolder.h"
#include "storage/GameKeeper.h"
#include "storage/SizeRecords.h"

namespace {

const QString kCaption = QStringLiteral("Vexlo Puzzle");
constexpr QSize kClientSize(795, 565);

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      scrollBox(new QScrollArea(this)),
      screenRoom([this] { return roomOnScreen(*this); }),
      game_(Game),
      boardView_(new BoardView(board_)) {
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    scrollBox->setWidget(boardView_);
    scrollBox->setWidgetResizable(false);
    // The keyboard goes to the board (Space pans); keys it leaves scroll the box.
    scrollBox->setFocusProxy(boardView_);
    setCentralWidget(scrollBox);
    buildMenu();
    playClock.setInterval(1000);
    connect(&playClock, &QTimer::timeout, this, &MainWindow::onClockTick);
    keepTimer_.setSingleShot(true);
    connect(&keepTimer_, &QTimer::timeout, this, [this] {
        keeper_->keepIfDue();
        scheduleKeep();
    });
    placeOnScreen();
    startUp();
}

MainWindow::~MainWindow() {
    if (helpViewer_) delete helpViewer_.data();
}

void MainWindow::placeOnScreen() {
    // The client area is 795 x 565 below the menu bar, centred on the desktop. The border can
    // be dragged and the window maximised; on a screen too small for it, the window opens
    // maximised, so that its title bar is not pushed off the screen.
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->availableGeometry();
    move(desktop.center() - rect().center());
    if (!desktop.contains(QRect(pos(), size()).marginsAdded(expectedFrame())))
        setWindowState(windowState() | Qt::WindowMaximized);
}

QMargins MainWindow::expectedFrame() {
    // The window manager frames the window only once it is shown: a usual title bar and border
    // are assumed before that, on platforms that draw frames.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return {};
    return QMargins(4, 32, 4, 4);
}

void MainWindow::buildMenu() {
    QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    newGameAction = addItem(fileMenu, QStringLiteral("Новая игра..."),
                            QKeySequence(Qt::CTRL | Qt::Key_N), &MainWindow::onNewGame);
    fileMenu->addSeparator();
    restartAction = addItem(fileMenu, QStringLiteral("Перезапуск игры"),
                            QKeySequence(Qt::CTRL | Qt::Key_B), &MainWindow::onRestartGame);
    stopAction = addItem(fileMenu, QStringLiteral("Закончить игру"),
                         QKeySequence(Qt::CTRL | Qt::Key_E), &MainWindow::onStopGame);
    fileMenu->addSeparator();
    openAction = addItem(fileMenu, QStringLiteral("Загрузить..."),
                         QKeySequence(Qt::CTRL | Qt::Key_O), &MainWindow::onOpenGame);
    saveAction = addItem(fileMenu, QStringLiteral("Сохранить..."),
                         QKeySequence(Qt::CTRL | Qt::Key_S), &MainWindow::onSaveGame);
    fileMenu->addSeparator();
    exitAction = addItem(fileMenu, QStringLiteral("&Выход"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                         &MainWindow::onExit);

    QMenu* serviceMenu = menuBar()->addMenu(QStringLiteral("&Сервис"));
    settingsAction = addItem(serviceMenu, QStringLiteral("&Настройки..."),
                             QKeySequence(Qt::CTRL | Qt::Key_A), &MainWindow::onSettings);
    // The board's own zoom commands, the very actions its keys trigger.
    zoomMenu = serviceMenu->addMenu(QStringLiteral("Масштаб"));
    zoomMenu->addActions(boardView_->zoomActions());

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Помощь"));
    pictureAction = addItem(helpMenu, QStringLiteral("Картинка"), {}, &MainWindow::onPicture);
    helpAction = addItem(helpMenu, QStringLiteral("&Справка"), QKeySequence(Qt::Key_F1),
                         &MainWindow::onHelp);
    championsAction = addItem(helpMenu, QStringLiteral("&Таблица чемпионов..."),
                              QKeySequence(Qt::CTRL | Qt::Key_C), &MainWindow::onChampions);
    helpMenu->addSeparator();
    aboutAction = addItem(helpMenu, QStringLiteral("&О программе..."), {}, &MainWindow::onAbout);
}

QAction* MainWindow::addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                             void (MainWindow::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
}

void MainWindow::startUp() {
    Randomize();
    helpFile = QStringLiteral("puzzle.chm");
    const DialogFolders folders = findDialogFolders();
    openDialogFolder = folders.openGame;
    saveDialogFolder = folders.saveGame;
    pictureDialogFolder = folders.picture;
    // The champions file may fail to load; the window still comes up with its menu set.
    runCommand(this, [this] { InitGame(game_, board_, *this); });
    SetMenuState(kMenuAtStartUp);
    restoreSettings();
    makeKeeper();
}

// GameHost

// A game runs while its clock runs: the clock's start and stop are where the kept game begins
// and ends, whether a game was built, loaded, finished, stopped or replaced.
void MainWindow::setClockEnabled(bool enabled) {
    const bool running = playClock.isActive();
    if (enabled)
        playClock.start();
    else
        playClock.stop();
    if (!keeper_ || enabled == running) return;
    if (!enabled)
        keeper_->gameEnded();
    else if (resuming_)
        keeper_->gameResumed();
    else
        keeper_->gameStarted();
    scheduleKeep();
}

void MainWindow::SetMenuState(const MenuState& state) {
    newGameAction->setEnabled(state.New);
    restartAction->setEnabled(state.Restart);
    stopAction->setEnabled(state.Stop);
    openAction->setEnabled(state.Open);
    saveAction->setEnabled(state.Save);
    settingsAction->setEnabled(state.Settings);
}

MenuState MainWindow::menuState() const {
    return {newGameAction->isEnabled(), restartAction->isEnabled(), stopAction->isEnabled(),
            openAction->isEnabled(),    saveAction->isEnabled(),    settingsAction->isEnabled()};
}

void MainWindow::repaintBoard() {
    // While a game is built the progress window is in front: the board is painted once, with
    // the new game, when the build has ended and the event loop runs again.
    if (Engine.Busy)
        boardView_->refresh();
    else
        boardView_->repaintNow();
}

void MainWindow::showProgress() {
    progressWindow->show();
    progressWindow->raise();
    // A window just shown draws nothing until the window system has exposed it, and the build
    // that follows runs no event loop: wait for that here (200 ms at most), taking no input.
    QElapsedTimer waited;
    waited.start();
    while (progressWindow->windowHandle() && !progressWindow->windowHandle()->isExposed() &&
           waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // Painted at once, if its exposure has not just painted it.
    progressWindow->paintIfDue();
}

void MainWindow::hideProgress() {
    progressWindow->close();
}

void MainWindow::setProgressMax(int maximum) {
    progressWindow->bar->setMaximum(maximum);
}

void MainWindow::setProgressPosition(int position) {
    progressWindow->setPosition(position);
}

platform::ImageControl& MainWindow::pictureImage() {
    return pictureWindow->Imag;
}

// Commands

void MainWindow::onNewGame() {
    PictureOpenDialog dialog(this);
    if (!pictureDialogFolder.isEmpty()) dialog.setDirectory(pictureDialogFolder);
    const QString chosen = runFileDialog(dialog);
    if (chosen.isEmpty()) return;
    pictureDialogFolder = QFileInfo(chosen).absolutePath();
    storeSettings();
    // The format is told by the file's content, whatever its name says.
    std::optional<platform::Bitmap> picture =
        openGamePicture(ss(chosen), screenRoom(), game_.ChosenRows);
    if (!picture) return;
    pictureWindow->Imag.setPicture(std::move(*picture));
    pictureWindow->refresh();
    ClearBoard(game_);
    SetMenuState(kMenuIdle);
}

QString MainWindow::execFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void MainWindow::openBoard(const std::function<void()>& command) {
    boardView_->fitNextBoard();
    runCommand(this, command);
    boardView_->cancelFit();
    // The pieces of the game before are gone: their memory goes back to the system.
    platform::returnFreeHeapMemory();
}

void MainWindow::onRestartGame() {
    openBoard([this] {
        // A picture that cannot be cut is refused before the menu or the game changes.
        const platform::ImageControl& picture = pictureImage();
        PlanCut(game_.Level, game_.ChosenRows, picture.width(), picture.height());
        SetMenuState(kMenuPlaying);
        StartGame(game_);
    });
}

void MainWindow::onStopGame() {
    ClearBoard(game_);
    SetMenuState(kMenuIdle);
}

void MainWindow::onSaveGame() {
    QFileDialog dialog(this, {}, saveDialogFolder, QStringLiteral("Puzzle File (*.pzl)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString chosen = runFileDialog(dialog);
    if (chosen.isEmpty()) return;
    rememberGamesFolder(chosen);
    runCommand(this, [&] { SaveGame(game_, ss(chosen)); });
}

void MainWindow::onOpenGame() {
    QFileDialog dialog(this, {}, openDialogFolder, QStringLiteral("Puzzle File (*.pzl)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString chosen = runFileDialog(dialog);
    if (chosen.isEmpty()) return;
    rememberGamesFolder(chosen);
    runCommand(this, [&] { loadGame(ss(chosen)); });
}

void MainWindow::loadGame(const std::string& path) {
    boardView_->fitNextBoard();
    try {
        LoadGame(game_, path);
    } catch (...) {
        boardView_->cancelFit();
        throw;
    }
    boardView_->cancelFit();
    platform::returnFreeHeapMemory();
    pictureWindow->refresh();
}

void MainWindow::onExit() {
    close();
}

void MainWindow::onSettings() {
    // The sizes count the pieces of the picture in the picture window, when there is one.
    const platform::ImageControl& picture = pictureImage();
    const platform::Size pictureSize = picture.hasPicture()
                                           ? platform::Size{picture.width(), picture.height()}
                                           : platform::Size{0, 0};
    const std::optional<GameSettings> chosen =
        settingsDialog->choose({game_.Level, game_.SnapDistance, game_.ChosenRows}, pictureSize);
    if (!chosen) return;
    game_.Level = chosen->level;
    game_.SnapDistance = chosen->snapDistance;
    game_.ChosenRows = chosen->rows;
    storeSettings();
    // The level is kept beside the running game.
    boardChanged();
}

void MainWindow::onPicture() {
    pictureWindow->exec();
}

void MainWindow::onChampions() {
    // The records of chosen sizes are read from their file at each showing; a file that cannot
    // be read is told of, and the window shows the levels' table all the same.
    std::vector<SizeRecord> sizes;
    runCommand(this, [&] { sizes = storage::loadSizeRecords().Records; });
    championsWindow->showTable(game_.Results, sizes);
}

void MainWindow::onAbout() {
    AboutBox::showAbout(this);
}

void MainWindow::onHelp() {
    // The help file carries no folder: it is looked for in the program's folder.
    HelpViewer::showContents(helpViewer_,
                             qs(platform::programFolder()) + QLatin1Char('/') + helpFile, this);
}

void MainWindow::onClockTick() {
    ++game_.Elapsed;
    setWindowTitle(kCaption + QStringLiteral(" - ") + qs(SecondsToTime(game_.Elapsed)));
    keeper_->secondPlayed();
    scheduleKeep();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every attempt to close asks first; Yes ends the program, anything else keeps it going.
    event->ignore();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Информация"),
                    QStringLiteral("Вы действительно хотите выйти?"), QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() != yes) return;
    // Nothing is lost: the game in play and the player's choices are written before the end.
    keeper_->keepAndWait();
    storeSettings();
    QCoreApplication::exit(0);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // While a game is being built the progress window keeps the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Engine.Busy)
        progressWindow->activateWindow();
}

/*
 * Builds the main window and carries out its menu commands, and serves as the engine's GameHost.
 * The constructor puts the board view into the scroll box, builds the menu and wires the
 * one-second timer, then runs FormCreate, which starts the game state through InitGame. Commands
 * call the engine (ClearBoard, StartGame, SaveGame, LoadGame), most of them through runCommand,
 * and set the menu through SetMenuState. The engine calls back through the GameHost methods to run
 * the clock, repaint the board and drive the progress window. The picture, settings and champions
 * windows are reached through Form2, Form3 and Form5.
 */
#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "app/ApplicationTitle.h"
#include "app/HelpViewer.h"
#include "app/PictureOpenDialog.h"
#include "app/PictureWindow.h"
#include "app/ProgressWindow.h"
#include "app/Project1.h"
#include "app/QtDialogs.h"
#include "app/QtText.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ChampionsWindow.h"
#include "dialogs/ProgramIcon.h"
#include "dialogs/SettingsDialog.h"
#include "engine/Cutting.h"
#include "engine/Game.h"
#include "engine/Random.h"
#include "engine/SaveLoad.h"
#include "engine/StartGame.h"
#include "platform/Dialogs.h"
#include "platform/PictureLoader.h"
#include "platform/ProgramFolder.h"

namespace {

// The main window's caption; each timer tick sets it again with the elapsed play time appended.
const QString kCaption = QStringLiteral("Vexlo Puzzle");
constexpr QSize kClientSize(795, 565);

}  // namespace

// boardView_ is made without a parent; setWidget below hands it to the scroll area, which becomes
// its parent and deletes it with itself.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), ScrollBox1(new QScrollArea(this)), boardView_(new BoardView(board_)) {
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    ScrollBox1->setWidget(boardView_);
    // The view sets its own size to the extent of the controls in BoardView::updateExtent, so the
    // scroll area must not stretch it to the viewport.
    ScrollBox1->setWidgetResizable(false);
    setCentralWidget(ScrollBox1);
    buildMenu();
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // A single, fixed-size border: the client area is 795 x 565 below the menu bar.
    setFixedSize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
    // Centres the window on the primary screen's available area; with no screen the window stays
    // where the window system puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Runs last, once every menu action exists, since it sets their enabled state.
    FormCreate();
}

TForm1::~TForm1() {
    // The QPointer turns null once the viewer is gone, so a viewer already destroyed is not
    // deleted a second time.
    if (helpViewer_) delete helpViewer_.data();
}

// Only the File and Service items are touched by SetMenuState; the Help items stay enabled
// throughout.
void TForm1::buildMenu() {
    QMenu* File1 = menuBar()->addMenu(QStringLiteral("&Файл"));
    New1 = addItem(File1, QStringLiteral("Новая игра..."), QKeySequence(Qt::CTRL | Qt::Key_N),
                   &TForm1::New1Click);
    File1->addSeparator();
    StartGame1 = addItem(File1, QStringLiteral("Перезапуск игры"),
                         QKeySequence(Qt::CTRL | Qt::Key_B), &TForm1::StartGame1Click);
    StopGame1 = addItem(File1, QStringLiteral("Закончить игру"), QKeySequence(Qt::CTRL | Qt::Key_E),
                        &TForm1::StopGame1Click);
    File1->addSeparator();
    Open1 = addItem(File1, QStringLiteral("Загрузить..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                    &TForm1::Open1Click);
    Save1 = addItem(File1, QStringLiteral("Сохранить..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                    &TForm1::Save1Click);
    File1->addSeparator();
    N6 = addItem(File1, QStringLiteral("&Выход"), QKeySequence(Qt::CTRL | Qt::Key_F4),
                 &TForm1::N6Click);

    QMenu* ools1 = menuBar()->addMenu(QStringLiteral("&Сервис"));
    N4 = addItem(ools1, QStringLiteral("&Настройки..."), QKeySequence(Qt::CTRL | Qt::Key_A),
                 &TForm1::N4Click);

    QMenu* N2 = menuBar()->addMenu(QStringLiteral("&Помощь"));
    N7 = addItem(N2, QStringLiteral("Картинка"), {}, &TForm1::N7Click);
    mnuHelpHelp = addItem(N2, QStringLiteral("&Справка"), QKeySequence(Qt::Key_F1),
                          &TForm1::mnuHelpHelpClick);
    mnuHelpChamps = addItem(N2, QStringLiteral("&Таблица чемпионов..."),
                            QKeySequence(Qt::CTRL | Qt::Key_C), &TForm1::mnuHelpChampsClick);
    N2->addSeparator();
    mnuHelpAbout = addItem(N2, QStringLiteral("&О программе..."), {}, &TForm1::mnuHelpAboutClick);
}

// A null handler leaves the item unconnected. Qt::WindowShortcut makes the key work only while
// this window is the active one, so it does not fire from the picture window or the other dialogs.
QAction* TForm1::addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                         void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::FormCreate() {
    Randomize();
    helpFile = QStringLiteral("puzzle.chm");
    openDialogFolder = qs(platform::ProgramFolder());
    // The champions file may fail to load; the window still comes up with its menu set.
    runCommand(this, [this] { InitGame(Game, board_, *this); });
    SetMenuState(kMenuAtStartUp);
}

// GameHost

void TForm1::setClockEnabled(bool enabled) {
    if (enabled)
        Timer1.start();
    else
        Timer1.stop();
}

// Exactly the six File and Service items follow the state. menuState reads the same six back in
// the same order, so SetMenuState(menuState()) changes nothing.
void TForm1::SetMenuState(const MenuState& state) {
    New1->setEnabled(state.New);
    StartGame1->setEnabled(state.Restart);
    StopGame1->setEnabled(state.Stop);
    Open1->setEnabled(state.Open);
    Save1->setEnabled(state.Save);
    N4->setEnabled(state.Settings);
}

MenuState TForm1::menuState() const {
    return {New1->isEnabled(),  StartGame1->isEnabled(), StopGame1->isEnabled(),
            Open1->isEnabled(), Save1->isEnabled(),      N4->isEnabled()};
}

// repaintNow paints at once, so the board shows even while the caller keeps the event loop from
// running.
void TForm1::repaintBoard() {
    boardView_->repaintNow();
}

void TForm1::showProgress() {
    frmProgress->show();
    frmProgress->raise();
    // A window just shown draws nothing until the window system has exposed it, and the build
    // that follows runs no event loop: wait for that here (200 ms at most), taking no input.
    QElapsedTimer waited;
    waited.start();
    // With no native window yet, the wait is skipped. Each pass handles pending events for up to
    // 10 ms, so the wait ends at about 200 ms plus one pass.
    while (frmProgress->windowHandle() && !frmProgress->windowHandle()->isExposed() &&
           waited.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    // Paints at once, now that the window can show what it draws.
    frmProgress->repaint();
}

void TForm1::hideProgress() {
    frmProgress->close();
}

void TForm1::setProgressMax(int maximum) {
    // The maximum goes straight to the bar, while the position goes through the window's
    // setPosition.
    frmProgress->ProgressBar1->setMaximum(maximum);
}

void TForm1::setProgressPosition(int position) {
    frmProgress->setPosition(position);
}

// The engine reads the picture held by Form2's Imag, the same image New1Click loads a file into.
platform::ImageControl& TForm1::pictureImage() {
    return Form2->Imag;
}

// Commands

void TForm1::New1Click() {
    // A load that raises leaves the current picture, the board and the menu as they were. Only
    // PictureTooLarge adds its own reason to the message.
    PictureOpenDialog dialog(this);
    const QString chosen = runFileDialog(dialog);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) return;
    const std::string path = ss(chosen);
    try {
        // The format is told by the file's content, whatever its name says.
        Form2->Imag.setPicture(platform::loadPicture(path));
    } catch (const platform::PictureTooLarge& error) {
        platform::ShowMessage(std::string("Ошибка загрузки изображения\n\n") + error.what());
        return;
    } catch (const std::exception&) {
        platform::ShowMessage("Ошибка загрузки изображения");
        return;
    }
    // After a successful load, the picture window shows the new picture, the board is cleared and
    // the menu goes idle.
    Form2->refresh();
    ClearBoard(Game);
    SetMenuState(kMenuIdle);
}

QString TForm1::execFileDialog(QFileDialog& dialog) {
    // Empty both on cancel and on an accepted dialog with no file selected; otherwise the first
    // selected file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void TForm1::StartGame1Click() {
    runCommand(this, [this] {
        // A picture that cannot be cut is refused before the menu or the game changes.
        const platform::ImageControl& picture = pictureImage();
        PlanCut(Game.Level, picture.width(), picture.height());
        SetMenuState(kMenuPlaying);
        StartGame(Game);
    });
}

void TForm1::StopGame1Click() {
    // Ends the game at once, with no question asked, and returns the menu to idle.
    ClearBoard(Game);
    SetMenuState(kMenuIdle);
}

void TForm1::Save1Click() {
    QFileDialog dialog(this, {}, {}, QStringLiteral("Puzzle File (*.pzl)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // An existing file of that name is written over without asking. No start folder is given, so
    // Qt chooses it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString chosen = runFileDialog(dialog);
    if (chosen.isEmpty()) return;
    runCommand(this, [&] { SaveGame(Game, ss(chosen)); });
}

void TForm1::Open1Click() {
    QFileDialog dialog(this, {}, openDialogFolder, QStringLiteral("Puzzle File (*.pzl)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile accepts a typed name whether or not such a file exists; the name is passed on to
    // LoadGame as it is.
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString chosen = runFileDialog(dialog);
    if (chosen.isEmpty()) return;
    runCommand(this, [&] { LoadGame(Game, ss(chosen)); });
    // Refreshed once runCommand has returned, whatever the outcome of the load.
    Form2->refresh();
}

// Goes through closeEvent, so Exit asks for confirmation like any other way of closing.
void TForm1::N6Click() {
    close();
}

void TForm1::N4Click() {
    // Form3, Form2 and Form5 are run modally; each of these handlers returns only when its window
    // is closed.
    Form3->exec();
}

void TForm1::N7Click() {
    Form2->exec();
}

void TForm1::mnuHelpChampsClick() {
    Form5->exec();
}

void TForm1::mnuHelpAboutClick() {
    TAboutBox::showAbout(this);
}

void TForm1::mnuHelpHelpClick() {
    // The help file carries no folder: it is looked for in the program's folder.
    HelpViewer::showContents(helpViewer_,
                             qs(platform::ProgramFolder()) + QLatin1Char('/') + helpFile, this);
}

void TForm1::Timer1Timer() {
    // Elapsed counts seconds, one per tick; the caption shows it as SecondsToTime formats it.
    ++Game.Elapsed;
    setWindowTitle(kCaption + QStringLiteral(" - ") + qs(SecondsToTime(Game.Elapsed)));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Every attempt to close asks first; Yes ends the program, anything else keeps it going.
    event->ignore();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Информация"),
                    QStringLiteral("Вы действительно хотите выйти?"), QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    // Enter answers Yes. Escape answers No, and so does the box's own close button, since it too
    // triggers the escape button.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes) QCoreApplication::exit(0);
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // While a game is being built the progress window keeps the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Busy)
        frmProgress->activateWindow();
}

#pragma once

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/PlayerSettings.h"
#include "app/board/BoardView.h"
#include "engine/Game.h"
#include "engine/GameHost.h"
#include "platform/forms/Container.h"
#include "platform/forms/Geometry.h"

class QFileDialog;
class HelpViewer;
namespace storage {
class GameKeeper;
}

// The main window: the board in its scroll box, the menu, the play clock in the caption.
class MainWindow : public QMainWindow, public GameHost {
    Q_OBJECT
    platform::Container board_;  // first: the pieces live in it

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // GameHost
    void setClockEnabled(bool enabled) override;
    void SetMenuState(const MenuState& state) override;
    void repaintBoard() override;
    void showProgress() override;
    void hideProgress() override;
    void setProgressMax(int maximum) override;
    void setProgressPosition(int position) override;
    platform::ImageControl& pictureImage() override;
    void boardChanged() override;

    // Loads the game an earlier run kept, as "Загрузить..." loads a saved game, once the
    // program's windows are made. A kept game that cannot be read is set aside without a word
    // to the player.
    void resumeKeptGame();
    // What keeps the running game for the next start.
    storage::GameKeeper& keeper() { return *keeper_; }

    MenuState menuState() const;

    // Runs a command that puts a game on the board (a restart, a load, a kept game coming back):
    // the board opens with every piece in sight, and follows the window's size until the
    // player zooms. What the command raises is shown in an error box.
    void openBoard(const std::function<void()>& command);
    platform::Container& board() { return board_; }
    BoardView* boardView() const { return boardView_; }

    QScrollArea* scrollBox;
    QTimer playClock;

    QAction* newGameAction;
    QAction* restartAction;
    QAction* stopAction;
    QAction* openAction;
    QAction* saveAction;
    QAction* exitAction;
    QAction* settingsAction;
    QAction* pictureAction;
    QAction* helpAction;
    QAction* championsAction;
    QAction* aboutAction;
    QMenu* zoomMenu;

    // The folders the file dialogs start in (see DialogFolders.h); empty leaves it to Qt.
    QString openDialogFolder;
    QString saveDialogFolder;
    QString pictureDialogFolder;
    // The help file, looked for in the program's folder.
    QString helpFile;

    // Runs a file dialog and gives the file chosen, or an empty name on cancel. Tests answer
    // the dialogs through it.
    std::function<QString(QFileDialog&)> runFileDialog = execFileDialog;
    static QString execFileDialog(QFileDialog& dialog);

    // The room a game has on the screen, against which a new picture is measured. Tests give
    // any size through it.
    std::function<platform::Size()> screenRoom;

public slots:
    void onNewGame();
    void onRestartGame();
    void onStopGame();
    void onOpenGame();
    void onSaveGame();
    void onExit();
    void onSettings();
    void onPicture();
    void onHelp();
    void onChampions();
    void onAbout();
    void onClockTick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeOnScreen();
    // The player's choices from the settings file, and back into it.
    void restoreSettings();
    void storeSettings();
    StoredGameSettings gameSettings() const;
    void useGameSettings(const StoredGameSettings& settings);
    void rememberGamesFolder(const QString& chosenFile);
    // Loads a saved game as "Загрузить..." does once its dialog has given the name.
    void loadGame(const std::string& path);
    // The running game kept for the next start.
    void makeKeeper();
    void scheduleKeep();
    void showKeepFailure(const QString& reason);
    static QMargins expectedFrame();
    void startUp();
    void buildMenu();
    QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut,
                     void (MainWindow::*handler)());

    // The one game record, bound here once: every command of the window works on it.
    TGame& game_;
    BoardView* boardView_;
    QPointer<HelpViewer> helpViewer_;
    // A change waits out the rest of its second before it is kept.
    QTimer keepTimer_;
    bool resuming_ = false;
    std::unique_ptr<storage::GameKeeper> keeper_;  // last: it goes first, its writes done
};

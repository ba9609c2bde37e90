// The main window's part in keeping what the player does between runs: the running game, kept
// for the next start and resumed at it, and the player's choices in the settings file.
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include "app/QtText.h"
#include "app/windows/MainWindow.h"
#include "engine/BoardStream.h"
#include "engine/EngineState.h"
#include "platform/forms/Dialogs.h"
#include "storage/FilePlaces.h"
#include "storage/GameKeeper.h"

// The player's choices. The first run, with no settings file, starts with the defaults of
// InitGame, the folders of findDialogFolders and the window placed by placeOnScreen.

void MainWindow::restoreSettings() {
    const PlayerSettings settings = readPlayerSettings(gameSettings());
    useGameSettings(settings.game);
    if (!settings.windowGeometry.isEmpty()) restoreGeometry(settings.windowGeometry);
    if (!settings.pictureFolder.isEmpty() && QFileInfo(settings.pictureFolder).isDir())
        pictureDialogFolder = settings.pictureFolder;
    if (!settings.gamesFolder.isEmpty() && QFileInfo(settings.gamesFolder).isDir())
        openDialogFolder = saveDialogFolder = settings.gamesFolder;
}

void MainWindow::storeSettings() {
    PlayerSettings settings;
    settings.game = gameSettings();
    settings.windowGeometry = saveGeometry();
    settings.pictureFolder = pictureDialogFolder;
    settings.gamesFolder = openDialogFolder == saveDialogFolder ? openDialogFolder : QString();
    writePlayerSettings(settings);
}

// The one place where the game's settings meet the settings file.
StoredGameSettings MainWindow::gameSettings() const {
    StoredGameSettings settings;
    settings.level = game_.Level;
    settings.snapDistance = game_.SnapDistance;
    settings.rows = game_.ChosenRows;
    return settings;
}

void MainWindow::useGameSettings(const StoredGameSettings& settings) {
    game_.Level = settings.level;
    game_.SnapDistance = settings.snapDistance;
    game_.ChosenRows = settings.rows;
}

// The saved-game dialogs start where the player last opened or saved a game.
void MainWindow::rememberGamesFolder(const QString& chosenFile) {
    openDialogFolder = saveDialogFolder = QFileInfo(chosenFile).absolutePath();
    storeSettings();
}

// The running game, kept in the player's state folder.

void MainWindow::makeKeeper() {
    keeper_ = std::make_unique<storage::GameKeeper>(
        storage::playerStateFolder(),
        [this] {
            return storage::GameToKeep{CopyBoard(game_), game_.Level};
        },
        [this](const std::string& reason) {
            // Told on the keeper's thread: the box comes on this window's.
            QMetaObject::invokeMethod(
                this, [this, text = qs(reason)] { showKeepFailure(text); }, Qt::QueuedConnection);
        });
}

void MainWindow::resumeKeptGame() {
    const std::optional<storage::GameKeeper::Kept> kept = keeper_->keptGame();
    if (!kept) return;
    resuming_ = true;
    try {
        loadGame(kept->path);
        // It plays under the level it was kept with, and its time counts for that level.
        if (kept->level) game_.Level = *kept->level;
    } catch (const std::bad_alloc&) {
        keeper_->setAside("not enough memory");
    } catch (const std::exception& error) {
        keeper_->setAside(error.what());
    }
    resuming_ = false;
}

void MainWindow::boardChanged() {
    keeper_->gameChanged();
    scheduleKeep();
}

void MainWindow::scheduleKeep() {
    if (const auto due = keeper_->keepDueIn())
        keepTimer_.start(int(due->count()));
    else
        keepTimer_.stop();
}

void MainWindow::showKeepFailure(const QString& reason) {
    // Not in the middle of a drag or a build: the box waits for the player's hands to be free.
    if (QGuiApplication::mouseButtons() != Qt::NoButton || Engine.Busy) {
        QTimer::singleShot(500, this, [this, reason] { showKeepFailure(reason); });
        return;
    }
    platform::ShowMessage(ss(QStringLiteral("Игра не сохраняется до следующего запуска "
                                            "(папка %1):\n%2")
                                 .arg(qs(keeper_->folder()), reason)));
}

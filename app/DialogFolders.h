#pragma once

#include <QString>

// The folders the file dialogs start in. Beside a program folder the player may write, the
// saved-game open dialog starts there and the other two where Qt starts them. A program
// installed where the player cannot write starts the saved-game dialogs in the player's
// documents folder (their home when there is none) and the picture dialog in their pictures
// folder, where it exists. An empty folder leaves the choice to Qt.
struct DialogFolders {
    QString openGame;
    QString saveGame;
    QString picture;
};

DialogFolders findDialogFolders();

/*
 * Picks the folders the file dialogs start in. When the program's folder is writable, only the
 * saved-game open dialog gets a folder, and it is that one. Otherwise both saved-game dialogs get
 * the documents folder, or the home folder when there is none, and the picture dialog gets the
 * pictures folder.
 */
#include "app/DialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/QtText.h"
#include "platform/system/ProgramFolder.h"

namespace {

// The player's folder of that kind (user-dirs.dirs names it), if it exists.
QString existingPlayerFolder(QStandardPaths::StandardLocation kind) {
    // An empty location, or one that is not an existing directory, gives an empty name, which
    // leaves the start folder to Qt.
    const QString folder = QStandardPaths::writableLocation(kind);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

}  // namespace

DialogFolders findDialogFolders() {
    if (platform::programFolderWritable()) return {qs(platform::programFolder()), {}, {}};
    QString documents = existingPlayerFolder(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    return {documents, documents, existingPlayerFolder(QStandardPaths::PicturesLocation)};
}

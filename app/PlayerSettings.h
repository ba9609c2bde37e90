#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

// The game's settings as the settings file keeps them: the level (0..2), the snapping distance
// (1..100) and the puzzle size, a number of rows or 0 for the level's own.
struct StoredGameSettings {
    int level = 1;
    int snapDistance = 20;
    int rows = 0;
    friend bool operator==(const StoredGameSettings&, const StoredGameSettings&) = default;
};

// The player's choices, kept between runs in settings.ini of the player's config folder
// (storage::settingsPath), an INI file:
//   [game]    level, snapDistance, rows
//   [window]  geometry: the main window's size, place and maximised state, as Qt saves them
//   [folders] picture, games: the folders last used by the picture dialog and the saved-game
//             dialogs
// A value missing, unreadable or out of its range gives the default the program starts with.
struct PlayerSettings {
    StoredGameSettings game;
    QByteArray windowGeometry;  // empty: the window's first place
    QString pictureFolder;      // empty: none used yet
    QString gamesFolder;
};

// `defaults` are what the program starts with when the file has no such value.
PlayerSettings readPlayerSettings(const StoredGameSettings& defaults);
// Writes every value; a file that cannot be written is told on the standard error stream.
void writePlayerSettings(const PlayerSettings& settings);

// The [game] group, in and out of an open settings file.
StoredGameSettings readGameSettings(const QSettings& file, const StoredGameSettings& defaults);
void writeGameSettings(QSettings& file, const StoredGameSettings& game);

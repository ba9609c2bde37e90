/*
 * Reads and writes the player's settings as an INI file at storage::settingsPath, through
 * QSettings. Reading never fails. Each game value is range-checked by integerIn and falls back
 * when it is missing or out of range, while the geometry and folder strings are taken as stored,
 * empty when absent. Writing makes the config folder first, writes every key and flushes with
 * sync. A failed write is reported on stderr and is not raised.
 */
#include "app/PlayerSettings.h"

#include <QSettings>
#include <cstdio>

#include "app/QtText.h"
#include "engine/Cutting.h"
#include "engine/Game.h"
#include "platform/system/PlayerFolders.h"
#include "storage/FilePlaces.h"

namespace {

// An integer of the file in low..high; anything else gives `fallback`.
int integerIn(const QSettings& file, const QString& key, int low, int high, int fallback) {
    bool ok = false;
    const int value = file.value(key).toInt(&ok);
    // toInt clears ok for a missing key or for text that is no number, such as "abc". Those fall
    // back just as 150 does for a 1..100 key.
    return ok && value >= low && value <= high ? value : fallback;
}

}  // namespace

StoredGameSettings readGameSettings(const QSettings& file, const StoredGameSettings& defaults) {
    StoredGameSettings game;
    game.level = integerIn(file, QStringLiteral("game/level"), 0, 2, defaults.level);
    game.snapDistance =
        integerIn(file, QStringLiteral("game/snapDistance"), 1, 100, defaults.snapDistance);
    // 0 for the level's own size, or a size the settings offer.
    game.rows = integerIn(file, QStringLiteral("game/rows"), kFewestChosenRows, kGridSide, 0);
    return game;
}

void writeGameSettings(QSettings& file, const StoredGameSettings& game) {
    file.setValue(QStringLiteral("game/level"), game.level);
    file.setValue(QStringLiteral("game/snapDistance"), game.snapDistance);
    file.setValue(QStringLiteral("game/rows"), game.rows);
}

PlayerSettings readPlayerSettings(const StoredGameSettings& defaults) {
    const QSettings file(qs(storage::settingsPath()), QSettings::IniFormat);
    PlayerSettings settings;
    settings.game = readGameSettings(file, defaults);
    settings.windowGeometry = file.value(QStringLiteral("window/geometry")).toByteArray();
    settings.pictureFolder = file.value(QStringLiteral("folders/picture")).toString();
    settings.gamesFolder = file.value(QStringLiteral("folders/games")).toString();
    return settings;
}

void writePlayerSettings(const PlayerSettings& settings) {
    // Made as the player's other folders are: readable by the player alone.
    platform::makePlayerFolders(storage::playerConfigFolder());
    QSettings file(qs(storage::settingsPath()), QSettings::IniFormat);
    writeGameSettings(file, settings.game);
    file.setValue(QStringLiteral("window/geometry"), settings.windowGeometry);
    file.setValue(QStringLiteral("folders/picture"), settings.pictureFolder);
    file.setValue(QStringLiteral("folders/games"), settings.gamesFolder);
    // Writes the file now, so the status checked next reflects this write.
    file.sync();
    if (file.status() != QSettings::NoError)
        std::fprintf(stderr, "vexlo-puzzle: the settings cannot be written to %s\n",
                     storage::settingsPath().c_str());
}

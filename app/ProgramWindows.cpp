#include "app/ProgramWindows.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/ApplicationTitle.h"
#include "app/QtDialogs.h"
#include "app/pictures/ForeignPictures.h"
#include "app/windows/ChampionsWindow.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "app/windows/ProgramIcon.h"
#include "app/windows/ProgramStyle.h"
#include "app/windows/ProgressWindow.h"
#include "app/windows/SettingsDialog.h"

MainWindow* mainWindow = nullptr;
PictureWindow* pictureWindow = nullptr;
SettingsDialog* settingsDialog = nullptr;
ChampionsWindow* championsWindow = nullptr;
ProgressWindow* progressWindow = nullptr;

ProgramWindows::ProgramWindows() {
    // Each global is set before the next window is made, as the windows reach each other
    // through them.
    mainWindow_ = std::make_unique<MainWindow>();
    mainWindow = mainWindow_.get();
    pictureWindow_ = std::make_unique<PictureWindow>(mainWindow_.get());
    pictureWindow = pictureWindow_.get();
    settingsDialog_ = std::make_unique<SettingsDialog>(mainWindow_.get());
    settingsDialog = settingsDialog_.get();
    championsWindow_ = std::make_unique<ChampionsWindow>(mainWindow_.get());
    championsWindow = championsWindow_.get();
    progress_ = std::make_unique<ProgressWindow>();
    progressWindow = progress_.get();
    // The game a run before kept comes back once every window is there.
    mainWindow_->resumeKeptGame();
}

ProgramWindows::~ProgramWindows() {
    progress_.reset();
    progressWindow = nullptr;
    championsWindow_.reset();
    championsWindow = nullptr;
    settingsDialog_.reset();
    settingsDialog = nullptr;
    pictureWindow_.reset();
    pictureWindow = nullptr;
    mainWindow_.reset();
    mainWindow = nullptr;
}

void initializeApplication() {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setStyle(new ProgramStyle);
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.vexlo.Puzzle"));
    // The standard dialogs and buttons speak Russian like the rest of the program.
    static QTranslator translator;
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    static QtDialogProvider dialogs;
    platform::installDialogProvider(&dialogs);
    // The pictures whose formats the platform does not decode itself: Qt's and libheif's.
    static ForeignPictures pictures;
    platform::installForeignPictureReader(&pictures);
}

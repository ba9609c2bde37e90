/*
 * Defines the window globals and the object that owns the windows and sets up the application.
 * ProgramWindows makes each window in turn and publishes it in its global before making the next.
 * Its destructor frees them in reverse order. InitializeApplication sets the name, icon and
 * desktop file name, installs Qt's Russian base translation and installs the Qt dialog provider.
 */
#include "app/Project1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/ApplicationTitle.h"
#include "app/MainWindow.h"
#include "app/PictureWindow.h"
#include "app/ProgressWindow.h"
#include "app/QtDialogs.h"
#include "dialogs/ChampionsWindow.h"
#include "dialogs/ProgramIcon.h"
#include "dialogs/SettingsDialog.h"

// Each global is null outside the lifetime of a ProgramWindows object.
TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm5* Form5 = nullptr;
TfrmProgress* frmProgress = nullptr;

ProgramWindows::ProgramWindows() {
    // Each global is set before the next window is made, as the windows reach each other
    // through them.
    form1_ = std::make_unique<TForm1>();
    Form1 = form1_.get();
    form2_ = std::make_unique<TForm2>(form1_.get());
    Form2 = form2_.get();
    form3_ = std::make_unique<TForm3>(form1_.get());
    Form3 = form3_.get();
    form5_ = std::make_unique<TForm5>(form1_.get());
    Form5 = form5_.get();
    progress_ = std::make_unique<TfrmProgress>();
    frmProgress = progress_.get();
}

// Each window is freed before its global is cleared, last made first, so a window being destroyed
// can still reach the earlier ones through their globals.
ProgramWindows::~ProgramWindows() {
    progress_.reset();
    frmProgress = nullptr;
    form5_.reset();
    Form5 = nullptr;
    form3_.reset();
    Form3 = nullptr;
    form2_.reset();
    Form2 = nullptr;
    form1_.reset();
    Form1 = nullptr;
}

void InitializeApplication() {
    QApplication::setApplicationName(kApplicationTitle);
    QApplication::setWindowIcon(programIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("vexlo-puzzle"));
    // The standard dialogs and buttons speak Russian like the rest of the program.
    static QTranslator translator;
    // If the qtbase translation file is not found, load fails and the standard dialogs keep Qt's
    // own texts.
    if (translator.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&translator);
    // Static for the same reason: the platform is given only the provider's address.
    static QtDialogProvider dialogs;
    platform::installDialogProvider(&dialogs);
}

#include <QApplication>
#include <QTimer>

#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    initializeApplication();
    ProgramWindows windows;
    windows.main().show();
    // For the installed package's own test: start as a player would, then end without asking.
    if (qEnvironmentVariableIsSet("VEXLO_PUZZLE_QUIT_AFTER_START"))
        QTimer::singleShot(0, &application, [] { QCoreApplication::exit(0); });
    return application.exec();
}

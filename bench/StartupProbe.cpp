// Start-up as the game does it (main.cpp) on its first run, stopped at the first paint of the
// main window.
#include <QApplication>

#include "FirstPaint.h"
#include "ProbeSupport.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const probe::OwnPlayerFolders playerFolders;
    initializeApplication();
    ProgramWindows windows;
    FirstPaint firstPaint(windows.main());
    windows.main().show();
    return application.exec();
}

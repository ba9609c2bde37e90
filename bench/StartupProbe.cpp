// Start-up as the game does it (main.cpp), stopped at the first paint of the main window.
#include <QApplication>

#include "FirstPaint.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    initializeApplication();
    ProgramWindows windows;
    FirstPaint firstPaint(windows.main());
    windows.main().show();
    return application.exec();
}

#include <QApplication>

#include "app/MainWindow.h"
#include "app/ProgramWindows.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    InitializeApplication();
    ProgramWindows windows;
    windows.main().show();
    return application.exec();
}

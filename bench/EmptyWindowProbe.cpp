// The floor of start-up: an empty main window of the game's size, stopped at its first paint.
#include <QApplication>
#include <QMainWindow>

#include "FirstPaint.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.resize(795, 565);
    FirstPaint firstPaint(window);
    window.show();
    return application.exec();
}

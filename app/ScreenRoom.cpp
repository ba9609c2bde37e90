#include "app/ScreenRoom.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

platform::Size roomOnScreen(const QMainWindow& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return {0, 0};
    const QSize available = screen->availableGeometry().size();
    // The frame is known once the window is shown; before that it counts as none.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const int menu = window.menuBar() ? window.menuBar()->sizeHint().height() : 0;
    return {std::max(0, available.width() - frame.width()),
            std::max(0, available.height() - frame.height() - menu)};
}

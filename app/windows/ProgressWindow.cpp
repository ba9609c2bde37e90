/*
 * A frameless tool window that stays on top, centred on the primary screen, with a fixed message
 * and a 0..100 bar. Each step moves the bar with its own repaint held back. It then paints the
 * whole window at once if a display frame has passed since the last paint, which paintEvent times.
 */
#include "app/windows/ProgressWindow.h"

#include <QGuiApplication>
#include <QScreen>

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      messageLabel(new QLabel(
          QStringLiteral("Пожалуйста, подождите, пока система обработает данные..."), this)),
      bar(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Обработка данных"));
    setFixedSize(484, 72);
    setAutoFillBackground(true);
    messageLabel->setGeometry(8, 8, 466, 20);
    bar->setGeometry(8, 40, 465, 17);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::setPosition(int position) {
    // The bar would repaint itself at once at every step that moves it by a pixel.
    bar->setUpdatesEnabled(false);
    bar->setValue(position);
    bar->setUpdatesEnabled(true);
    paintIfDue();
}

void ProgressWindow::paintIfDue() {
    // Before the first paint the timer is invalid, so the first step shown always paints.
    if (isVisible() && (!lastPaint_.isValid() || lastPaint_.nsecsElapsed() >= frameNs())) repaint();
}

void ProgressWindow::paintEvent(QPaintEvent* event) {
    // Whatever asked for it, a paint begins a frame.
    lastPaint_.start();
    QWidget::paintEvent(event);
}

qint64 ProgressWindow::frameNs() const {
    const QScreen* shownOn = screen();
    // A screen whose rate is unknown or at most 1 Hz counts as 60 Hz, giving a frame of 16666666
    // ns.
    const qreal rate = shownOn && shownOn->refreshRate() > 1 ? shownOn->refreshRate() : 60;
    return qint64(1e9 / rate);
}

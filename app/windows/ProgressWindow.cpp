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
    bar->setValue(position);
    if (isVisible()) repaint();
}

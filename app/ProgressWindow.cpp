/*
 * A frameless tool window kept above the others, showing a fixed waiting message over a text-free
 * bar from 0 to 100, centred on the primary screen's free area when made.
 */
#include "app/ProgressWindow.h"

#include <QGuiApplication>
#include <QScreen>

TfrmProgress::TfrmProgress(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Label1(new QLabel(QStringLiteral("Пожалуйста, подождите, пока система обработает данные..."),
                        this)),
      ProgressBar1(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Обработка данных"));
    setFixedSize(484, 72);
    setAutoFillBackground(true);
    Label1->setGeometry(8, 8, 466, 20);
    ProgressBar1->setGeometry(8, 40, 465, 17);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmProgress::setPosition(int position) {
    ProgressBar1->setValue(position);
    // repaint draws at once, where update would wait for the event loop, so the bar moves while
    // the caller's work still holds it up.
    if (isVisible()) repaint();
}

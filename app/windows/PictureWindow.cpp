/*
 * A dialog that fills itself, without margins, with a scroll area holding a PictureView of the
 * source picture's image control. Ctrl+0 flips the view between fitted and actual size. Every
 * showing refreshes the view, so a picture changed while the window was hidden is taken in.
 */
#include "app/windows/PictureWindow.h"

#include <QAction>
#include <QVBoxLayout>

PictureWindow::PictureWindow(QWidget* parent)
    : QDialog(parent),
      Imag(pictureBox_.createImage("Imag")),
      scrollBox(new QScrollArea(this)),
      view_(new PictureView(Imag, *scrollBox)) {
    setWindowTitle(QStringLiteral("Картинка целиком"));
    // A dialog has no maximise button unless it asks for one.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    Imag.setAutoSize(true);
    Imag.setStretch(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);
    auto* actualSize = new QAction(this);
    actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actualSize, &QAction::triggered, this, &PictureWindow::toggleActualSize);
    addAction(actualSize);
    resize(660, 476);
}

void PictureWindow::refresh() {
    view_->refresh();
}

void PictureWindow::toggleActualSize() {
    view_->setActualSize(!view_->actualSize());
}

void PictureWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

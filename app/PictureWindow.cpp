/*
 * Builds the picture dialog: one auto-sized, stretched image named Imag in its own container,
 * shown by a BoardView inside a scroll area that fills the dialog. Every showing refreshes the
 * view first.
 */
#include "app/PictureWindow.h"

#include <QVBoxLayout>

PictureWindow::PictureWindow(QWidget* parent)
    : QDialog(parent),
      Imag(pictureBox_.createImage("Imag")),
      scrollBox(new QScrollArea(this)),
      view_(new BoardView(pictureBox_)) {
    setWindowTitle(QStringLiteral("Картинка целиком"));
    Imag.setAutoSize(true);
    Imag.setStretch(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollBox);
    scrollBox->setWidget(view_);
    resize(660, 476);
}

void PictureWindow::refresh() {
    view_->refresh();
}

void PictureWindow::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

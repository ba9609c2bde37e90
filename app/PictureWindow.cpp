#include "app/PictureWindow.h"

#include <QVBoxLayout>

TForm2::TForm2(QWidget* parent)
    : QDialog(parent),
      Imag(pictureBox_.createImage("Imag")),
      ScrollBox1(new QScrollArea(this)),
      view_(new BoardView(pictureBox_)) {
    setWindowTitle(QStringLiteral("Картинка целиком"));
    Imag.setAutoSize(true);
    Imag.setStretch(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScrollBox1);
    ScrollBox1->setWidget(view_);
    resize(660, 476);
}

void TForm2::refresh() {
    view_->refresh();
}

void TForm2::showEvent(QShowEvent* event) {
    refresh();
    QDialog::showEvent(event);
}

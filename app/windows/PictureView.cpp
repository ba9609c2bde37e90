#include "app/windows/PictureView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

#include "app/board/PieceImageCache.h"

PictureView::PictureView(const platform::ImageControl& picture, QScrollArea& scrollArea)
    : picture_(picture), scrollArea_(scrollArea) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // At its actual size a picture smaller than the window lies in its middle too.
    scrollArea_.setAlignment(Qt::AlignCenter);
    scrollArea_.setWidget(this);
    setActualSize(false);
}

void PictureView::setActualSize(bool actualSize) {
    actualSize_ = actualSize;
    // Fitted, the view is the viewport's size and there is nothing to scroll.
    scrollArea_.setWidgetResizable(!actualSize_);
    refresh();
}

void PictureView::refresh() {
    fitted_ = QImage();
    if (actualSize_) {
        const platform::Bitmap& bitmap = picture_.picture();
        resize(std::max(bitmap.width(), 1), std::max(bitmap.height(), 1));
    }
    update();
}

const QImage& PictureView::displayImage() {
    if (displayVersion_ != picture_.pictureVersion() || display_.isNull()) {
        display_ = toQImage(picture_.picture(), false);
        displayVersion_ = picture_.pictureVersion();
        fitted_ = QImage();
    }
    return display_;
}

QRect PictureView::pictureRect() const {
    const platform::Bitmap& bitmap = picture_.picture();
    if (bitmap.empty()) return {};
    const QSize size(bitmap.width(), bitmap.height());
    if (actualSize_) return QRect(QPoint(0, 0), size);
    // Fitted, the view is the window's size and the picture lies in its middle.
    const QSize shown = size.boundedTo(size.scaled(this->size(), Qt::KeepAspectRatio));
    return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

void PictureView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const QRect target = pictureRect();
    if (target.isEmpty() || !picture_.hasPicture()) return;
    const QImage& image = displayImage();
    if (target.size() == image.size()) {
        const QRect exposed = event->rect() & target;
        painter.drawImage(exposed.topLeft(), image, exposed.translated(-target.topLeft()));
        return;
    }
    // Reduced once for the window's size, averaging the picture's pixels.
    const qreal ratio = devicePixelRatioF();
    const QSize device(int(std::lround(target.width() * ratio)),
                       int(std::lround(target.height() * ratio)));
    if (fitted_.size() != device) {
        fitted_ = image.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted_.setDevicePixelRatio(ratio);
    }
    painter.drawImage(target.topLeft(), fitted_);
}

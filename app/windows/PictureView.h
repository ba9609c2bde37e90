#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "platform/forms/ImageControl.h"

class QScrollArea;

// The picture window's view of the source picture: the whole picture, scaled down to fit the
// window when it is larger and never enlarged; or, switched to actual size, the picture pixel
// for pixel with scroll bars. Either way it lies in the middle of the window.
class PictureView : public QWidget {
    Q_OBJECT
public:
    PictureView(const platform::ImageControl& picture, QScrollArea& scrollArea);

    bool actualSize() const { return actualSize_; }
    void setActualSize(bool actualSize);
    // Takes in a change of the picture.
    void refresh();
    // The rectangle the picture is drawn in, in this widget's pixels.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& displayImage();

    const platform::ImageControl& picture_;
    QScrollArea& scrollArea_;
    bool actualSize_ = false;
    QImage display_;
    std::uint64_t displayVersion_ = 0;
    QImage fitted_;  // the picture reduced to the size last shown
};

#include "platform/forms/ImageControl.h"

namespace platform {

void ImageControl::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    fitToPicture();
}

Bitmap& ImageControl::editPicture() {
    hasPicture_ = true;
    ++pictureVersion_;
    return picture_;
}

void ImageControl::setPicture(Bitmap picture) {
    picture_ = std::move(picture);
    hasPicture_ = true;
    ++pictureVersion_;
    fitToPicture();
}

void ImageControl::clearPicture() {
    picture_ = Bitmap();
    hasPicture_ = false;
    ++pictureVersion_;
}

void ImageControl::fitToPicture() {
    if (autoSize_ && hasPicture_) {
        width_ = picture_.width();
        height_ = picture_.height();
    }
}

}  // namespace platform

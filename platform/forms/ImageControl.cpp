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

bool ImageControl::opaqueAt(int x, int y) const {
    if (!transparent_) return true;
    if (!hasPicture_ || width_ <= 0 || height_ <= 0) return false;
    // A stretched picture fills the control: the point is taken to its pixel.
    if (stretch_) {
        x = int(std::int64_t(x) * picture_.width() / width_);
        y = int(std::int64_t(y) * picture_.height() / height_);
    }
    return picture_.pixel(x, y) != kWhite;
}

void ImageControl::fitToPicture() {
    if (autoSize_ && hasPicture_) {
        width_ = picture_.width();
        height_ = picture_.height();
    }
}

}  // namespace platform

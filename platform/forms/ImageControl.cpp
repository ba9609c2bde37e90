#include "platform/forms/ImageControl.h"

#include "platform/forms/Container.h"

namespace platform {

void ImageControl::damage() const {
    if (visible_ && parent_) parent_->damage(bounds());
}

template <class Value>
void ImageControl::changeLook(Value& member, Value value) {
    if (member == value) return;
    damage();
    member = value;
    damage();
}

void ImageControl::setLeft(int left) {
    changeLook(left_, left);
}

void ImageControl::setTop(int top) {
    changeLook(top_, top);
}

void ImageControl::setWidth(int width) {
    changeLook(width_, width);
}

void ImageControl::setHeight(int height) {
    changeLook(height_, height);
}

void ImageControl::setTransparent(bool transparent) {
    changeLook(transparent_, transparent);
}

void ImageControl::setStretch(bool stretch) {
    changeLook(stretch_, stretch);
}

void ImageControl::setVisible(bool visible) {
    if (visible == visible_) return;
    // Shown or hidden, the rectangle changes look; a hidden control marks nothing itself.
    visible_ = true;
    damage();
    visible_ = visible;
}

void ImageControl::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    damage();
    fitToPicture();
    damage();
}

Bitmap& ImageControl::editPicture() {
    // Marked before the edit, which keeps the control's size.
    damage();
    hasPicture_ = true;
    ++pictureVersion_;
    return picture_;
}

void ImageControl::setPicture(Bitmap picture) {
    damage();
    picture_ = std::move(picture);
    hasPicture_ = true;
    ++pictureVersion_;
    fitToPicture();
    damage();
}

void ImageControl::clearPicture() {
    damage();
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

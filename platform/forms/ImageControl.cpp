#include "platform/forms/ImageControl.h"

#include <atomic>

#include "platform/forms/Container.h"

namespace platform {

const Bitmap ImageControl::kNoPicture;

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
    if (!picture_ || picture_.use_count() > 1) {
        picture_ = std::make_shared<Bitmap>(picture());
    } else {
        // The last copy that shared these pixels was let go on another thread: what it read
        // happened before what is written now.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *picture_;
}

void ImageControl::setPicture(Bitmap picture) {
    damage();
    picture_ = std::make_shared<Bitmap>(std::move(picture));
    hasPicture_ = true;
    ++pictureVersion_;
    fitToPicture();
    damage();
}

void ImageControl::clearPicture() {
    damage();
    picture_.reset();
    hasPicture_ = false;
    ++pictureVersion_;
}

bool ImageControl::opaqueAt(int x, int y) const {
    if (!transparent_) return true;
    if (!hasPicture_ || width_ <= 0 || height_ <= 0) return false;
    // A stretched picture fills the control: the point is taken to its pixel.
    if (stretch_) {
        x = int(std::int64_t(x) * picture().width() / width_);
        y = int(std::int64_t(y) * picture().height() / height_);
    }
    return picture().pixel(x, y) != kWhite;
}

void ImageControl::copyFrom(const ImageControl& other) {
    name_ = other.name_;
    left_ = other.left_;
    top_ = other.top_;
    width_ = other.width_;
    height_ = other.height_;
    visible_ = other.visible_;
    tag_ = other.tag_;
    transparent_ = other.transparent_;
    autoSize_ = other.autoSize_;
    stretch_ = other.stretch_;
    hasPicture_ = other.hasPicture_;
    picture_ = other.picture_;
    pictureVersion_ = other.pictureVersion_;
}

void ImageControl::fitToPicture() {
    if (autoSize_ && hasPicture_) {
        width_ = picture().width();
        height_ = picture().height();
    }
}

}  // namespace platform

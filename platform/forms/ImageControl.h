#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/Bitmap.h"
#include "platform/forms/Geometry.h"
#include "platform/forms/Mouse.h"

namespace platform {

class Container;

// An image control: a picture shown at a place of its parent container. Transparent means
// white pixels are not drawn; AutoSize means the control takes the size of its picture.
//
// A copy made with copyFrom shares the picture's pixels until either control changes them, so
// that a game can be copied at once and written out on another thread while play goes on. Only
// the thread that makes such copies may change a picture; the other thread only reads its
// copies and lets them go.
class ImageControl {
public:
    using ButtonHandler =
        std::function<void(ImageControl& sender, MouseButton, ShiftState, int x, int y)>;
    using MoveHandler = std::function<void(ImageControl& sender, ShiftState, int x, int y)>;

    explicit ImageControl(std::string name = {}) : name_(std::move(name)) {}
    ImageControl(const ImageControl&) = delete;
    ImageControl& operator=(const ImageControl&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Every change of how the control looks on its container (place, size, showing, picture,
    // transparency) marks what it covered before and after as damaged there (see Container).
    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    Rect bounds() const { return {left_, top_, left_ + width_, top_ + height_}; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool transparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);
    bool stretch() const { return stretch_; }
    void setStretch(bool stretch);

    // The picture. hasPicture() is false for a control that never had one.
    bool hasPicture() const { return hasPicture_; }
    const Bitmap& picture() const { return picture_ ? *picture_ : kNoPicture; }
    // Gives the picture for editing in place and marks it changed. A picture shared with a copy
    // is copied first.
    Bitmap& editPicture();
    void setPicture(Bitmap picture);
    void clearPicture();
    // Grows with every change of the picture, so a view can cache what it drew from it.
    std::uint64_t pictureVersion() const { return pictureVersion_; }
    // Whether the control shows something at this point of its own: a transparent control is
    // see-through where its picture is white or where it has none.
    bool opaqueAt(int x, int y) const;

    Container* parent() const { return parent_; }

    // Takes the other control's name, place, size, flags and picture, not its parent or its
    // handlers. The picture's pixels are shared until either control changes them.
    void copyFrom(const ImageControl& other);

    ButtonHandler onMouseDown;
    MoveHandler onMouseMove;
    ButtonHandler onMouseUp;

private:
    friend class Container;
    void fitToPicture();
    // Marks the rectangle the control covers now as damaged on its container, when it shows.
    void damage() const;
    // Sets a member that changes the control's look: the old rectangle and the new are damaged.
    template <class Value>
    void changeLook(Value& member, Value value);

    std::string name_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 105;
    int height_ = 105;
    bool visible_ = true;
    int tag_ = 0;
    bool transparent_ = false;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool hasPicture_ = false;
    static const Bitmap kNoPicture;
    std::shared_ptr<Bitmap> picture_;  // null for an empty picture
    std::uint64_t pictureVersion_ = 0;
    Container* parent_ = nullptr;
};

}  // namespace platform

#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/forms/Geometry.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Mouse.h"

namespace platform {

// A parent of image controls: it owns them, keeps their stacking order, notes where their look
// has changed and routes the mouse to them. A press captures the mouse for the control that
// received it: the moves and the release that follow go to that control wherever the pointer is,
// until a button is released.
class Container {
public:
    Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Creates a control on top of the stacking order.
    ImageControl& createImage(std::string name);
    // Takes a control over from another container, on top of the stacking order.
    void adopt(ImageControl& control);

    // Back to front.
    const std::vector<ImageControl*>& stackingOrder() const { return order_; }
    void bringToFront(ImageControl& control);
    void sendToBack(ImageControl& control);

    // The rectangle whose look has changed since it was last taken: where shown controls were and
    // are after a move, a change of size or picture, showing or hiding, or a change of stacking.
    // A view that shows the container repaints that and no more.
    void damage(Rect rect) { damaged_ = united(damaged_, rect); }
    Rect takeDamage() { return std::exchange(damaged_, Rect{}); }

    // The topmost visible control whose rectangle holds the point, or null.
    ImageControl* controlAt(Point point) const;

    // Mouse input, in the container's coordinates. A press tells where it ended, once every
    // hand-on has run: true on a control that shows something there, false on the bare
    // container (no control, or only a see-through pixel of the control that had it last).
    bool mousePress(Point point, MouseButton button, ShiftState shift);
    void mouseMove(Point point, ShiftState shift);
    void mouseRelease(Point point, MouseButton button, ShiftState shift);

    // Called from a press handler: ends the press in progress and presses the left button
    // again at the pointer, once the handler has returned, for whatever then lies on top.
    void handOnPress();

    ImageControl* captured() const { return captured_; }
    Point pointer() const { return pointer_; }

private:
    struct QueuedPress {
        Point point;
        ShiftState shift;
    };
    // Gives the press to the captured control or the one under the point; returns it.
    ImageControl* deliverPress(Point point, MouseButton button, ShiftState shift);
    void deliverRelease(Point point, MouseButton button, ShiftState shift);
    // Runs the handed-on presses; returns the control the last one went to, or `last` when
    // there was none.
    ImageControl* runQueuedPresses(ImageControl* last, Point& lastPoint);
    void raise(ImageControl& control, bool toFront);

    std::vector<std::unique_ptr<ImageControl>> owned_;
    std::vector<ImageControl*> order_;
    ImageControl* captured_ = nullptr;
    Point pointer_;
    ShiftState lastShift_;
    std::deque<QueuedPress> queued_;
    bool dispatching_ = false;
    Rect damaged_;
};

}  // namespace platform

/*
 * Keeps the controls a container owns in a back-to-front order and routes mouse input to them. A
 * press captures the control it reaches, moves follow that control, and the release frees the
 * capture. Presses handed on from a handler wait in a queue and run as a left release and a left
 * press once the press that queued them has been delivered. Creating, adopting and restacking a
 * control call its damage so a view can repaint.
 */
#include "platform/forms/Container.h"

#include <algorithm>
#include <utility>

namespace platform {

ImageControl& Container::createImage(std::string name) {
    owned_.push_back(std::make_unique<ImageControl>(std::move(name)));
    ImageControl& control = *owned_.back();
    control.parent_ = this;
    order_.push_back(&control);
    control.damage();
    return control;
}

void Container::adopt(ImageControl& control) {
    if (control.parent_ == this) return;
    if (Container* old = control.parent_) {
        control.damage();
        std::erase(old->order_, &control);
        // Dropping the old container's capture keeps it from routing the mouse to a control it no
        // longer holds.
        if (old->captured_ == &control) old->captured_ = nullptr;
    }
    control.parent_ = this;
    order_.push_back(&control);
    control.damage();
}

void Container::raise(ImageControl& control, bool toFront) {
    auto it = std::find(order_.begin(), order_.end(), &control);
    if (it == order_.end()) return;
    // Where it already is, nothing changes on the screen.
    if (toFront ? it + 1 == order_.end() : it == order_.begin()) return;
    control.damage();
    // With order [A, B, C], raising A to the front gives [B, C, A], and sending C to the back
    // gives [C, A, B].
    if (toFront)
        std::rotate(it, it + 1, order_.end());
    else
        std::rotate(order_.begin(), it, it + 1);
}

void Container::bringToFront(ImageControl& control) {
    raise(control, true);
}

void Container::sendToBack(ImageControl& control) {
    raise(control, false);
}

ImageControl* Container::controlAt(Point point) const {
    // Walks from the back of the vector, which is the top of the stacking order, so the topmost
    // match wins.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        if ((*it)->visible() && (*it)->bounds().contains(point)) return *it;
    return nullptr;
}

bool Container::mousePress(Point point, MouseButton button, ShiftState shift) {
    pointer_ = point;
    lastShift_ = shift;
    ImageControl* last = nullptr;
    try {
        last = deliverPress(point, button, shift);
    } catch (...) {
        // Hand-ons queued before the handler threw are dropped, so they never run on a later
        // press.
        queued_.clear();
        throw;
    }
    Point lastPoint = point;
    last = runQueuedPresses(last, lastPoint);
    // The point is turned into the control's own coordinates before the see-through test.
    return last && last->opaqueAt(lastPoint.x - last->left(), lastPoint.y - last->top());
}

void Container::mouseMove(Point point, ShiftState shift) {
    pointer_ = point;
    lastShift_ = shift;
    // Without a capture, a move goes to whatever visible control lies under the pointer.
    ImageControl* target = captured_ ? captured_ : controlAt(point);
    if (target && target->onMouseMove)
        target->onMouseMove(*target, shift, point.x - target->left(), point.y - target->top());
}

void Container::mouseRelease(Point point, MouseButton button, ShiftState shift) {
    pointer_ = point;
    lastShift_ = shift;
    deliverRelease(point, button, shift);
}

void Container::handOnPress() {
    queued_.push_back({pointer_, lastShift_});
}

ImageControl* Container::deliverPress(Point point, MouseButton button, ShiftState shift) {
    ImageControl* target = captured_ ? captured_ : controlAt(point);
    if (!target) return nullptr;
    captured_ = target;
    if (target->onMouseDown)
        target->onMouseDown(*target, button, shift, point.x - target->left(),
                            point.y - target->top());
    return target;
}

void Container::deliverRelease(Point point, MouseButton button, ShiftState shift) {
    // The capture is cleared before the handler runs, so it ends even when onMouseUp throws.
    ImageControl* target = std::exchange(captured_, nullptr);
    if (!target) target = controlAt(point);
    if (target && target->onMouseUp)
        target->onMouseUp(*target, button, shift, point.x - target->left(),
                          point.y - target->top());
}

// A handed-on press arrives as a left release that ends the press in progress, then a left
// press at the pointer. The press may be handed on again; each hand-on queues one more.
ImageControl* Container::runQueuedPresses(ImageControl* last, Point& lastPoint) {
    // A press arriving while the queue is being run leaves its hand-ons to the loop already
    // running.
    if (dispatching_) return last;
    dispatching_ = true;
    // A handler that raises ends the chain: the rest of the queue is dropped, and the next
    // press starts afresh.
    struct EndOfChain {
        Container& container;
        ~EndOfChain() {
            container.queued_.clear();
            container.dispatching_ = false;
        }
    } endOfChain{*this};
    // A handler that hands on again during this loop appends to the queue, so the loop runs that
    // press too.
    while (!queued_.empty()) {
        const QueuedPress press = queued_.front();
        queued_.pop_front();
        ShiftState released = press.shift;
        released.left = false;
        deliverRelease(press.point, MouseButton::Left, released);
        ShiftState pressed = press.shift;
        pressed.left = true;
        last = deliverPress(press.point, MouseButton::Left, pressed);
        lastPoint = press.point;
    }
    return last;
}

}  // namespace platform

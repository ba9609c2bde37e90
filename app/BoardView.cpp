#include "app/BoardView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "app/QtDialogs.h"

namespace {

platform::ShiftState shiftOf(const QMouseEvent& event) {
    platform::ShiftState shift;
    const auto modifiers = event.modifiers();
    shift.shift = modifiers.testFlag(Qt::ShiftModifier);
    shift.ctrl = modifiers.testFlag(Qt::ControlModifier);
    shift.alt = modifiers.testFlag(Qt::AltModifier);
    const auto buttons = event.buttons();
    shift.left = buttons.testFlag(Qt::LeftButton);
    shift.right = buttons.testFlag(Qt::RightButton);
    shift.middle = buttons.testFlag(Qt::MiddleButton);
    return shift;
}

bool buttonOf(const QMouseEvent& event, platform::MouseButton& button) {
    switch (event.button()) {
        case Qt::LeftButton:
            button = platform::MouseButton::Left;
            return true;
        case Qt::RightButton:
            button = platform::MouseButton::Right;
            return true;
        case Qt::MiddleButton:
            button = platform::MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

BoardView::BoardView(platform::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void BoardView::refresh() {
    updateExtent();
    update();
}

void BoardView::repaintNow() {
    updateExtent();
    repaint();
}

platform::Point BoardView::toBoard(QPoint widgetPoint) const {
    const QPoint p = widgetPoint + origin_;
    return {p.x(), p.y()};
}

QPoint BoardView::toWidget(platform::Point boardPoint) const {
    return QPoint(boardPoint.x, boardPoint.y) - origin_;
}

void BoardView::updateExtent() {
    auto* area =
        qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
    // The view covers at least the viewport, and a scroll bar that comes or goes with the view's
    // new size changes the viewport. The scroll area shows or hides its bars later, so it is
    // asked to do so at once and the extent is taken again until the viewport keeps its size:
    // a view one scroll bar too short would cut the scroll range short of the shift below, and
    // the board would jump under the pointer.
    QPoint shift;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize viewport = parentWidget() ? parentWidget()->size() : QSize(0, 0);
        QRect extent(QPoint(0, 0), viewport);
        for (const platform::ImageControl* control : container_.stackingOrder())
            if (control->visible())
                extent |=
                    QRect(control->left(), control->top(), control->width(), control->height());
        extent.setTopLeft(QPoint(std::min(extent.left(), 0), std::min(extent.top(), 0)));
        shift += origin_ - extent.topLeft();
        origin_ = extent.topLeft();
        // A view larger than the whole scroll area both before and after has both bars and
        // keeps them: nothing to lay out. So a large group dragged along the board's edge does
        // not lay out and repaint the window at every step.
        const QSize widest = area ? area->maximumViewportSize() : QSize();
        const auto beyond = [&](QSize s) {
            return s.width() > widest.width() && s.height() > widest.height();
        };
        if (extent.size() == size() || !area || (beyond(size()) && beyond(extent.size()))) {
            resize(extent.size());
            break;
        }
        resize(extent.size());
        QEvent layout(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(area, &layout);
        if (parentWidget()->size() == viewport) break;
    }
    // When the board grows to the left or upwards, the view scrolls by as much, so what the
    // player sees stays where it was.
    if (!shift.isNull() && area) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + shift.x());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + shift.y());
    }
}

void BoardView::dispatch(const std::function<void()>& deliver) {
    runCommand(window(), deliver);
    refresh();
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    painter.translate(-origin_);
    const QRect exposed = event->rect().translated(origin_);
    for (const platform::ImageControl* control : container_.stackingOrder()) {
        if (!control->visible() || !control->hasPicture() || control->picture().empty()) continue;
        const QRect target(control->left(), control->top(), control->width(), control->height());
        if (!target.intersects(exposed)) continue;
        const QImage& image = images_.imageFor(*control);
        if (control->stretch())
            painter.drawImage(target, image);
        else
            painter.drawImage(target.topLeft(), image, QRect(QPoint(0, 0), target.size()));
    }
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    platform::MouseButton button;
    if (!buttonOf(*event, button)) return;
    dispatch([&] {
        container_.mousePress(toBoard(event->position().toPoint()), button, shiftOf(*event));
    });
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    dispatch([&] { container_.mouseMove(toBoard(event->position().toPoint()), shiftOf(*event)); });
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    platform::MouseButton button;
    if (!buttonOf(*event, button)) return;
    dispatch([&] {
        container_.mouseRelease(toBoard(event->position().toPoint()), button, shiftOf(*event));
    });
}

#include "app/BoardView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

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
        case Qt::LeftButton: button = platform::MouseButton::Left; return true;
        case Qt::RightButton: button = platform::MouseButton::Right; return true;
        case Qt::MiddleButton: button = platform::MouseButton::Middle; return true;
        default: return false;
    }
}

platform::Point pointOf(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {p.x(), p.y()};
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

void BoardView::updateExtent() {
    QSize extent(0, 0);
    for (const platform::ImageControl* control : container_.stackingOrder()) {
        if (!control->visible()) continue;
        extent = extent.expandedTo(QSize(control->left() + control->width(),
                                         control->top() + control->height()));
    }
    if (QWidget* viewport = parentWidget()) extent = extent.expandedTo(viewport->size());
    if (extent != size()) resize(extent);
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    for (const platform::ImageControl* control : container_.stackingOrder()) {
        if (!control->visible() || !control->hasPicture() || control->picture().empty())
            continue;
        const QRect target(control->left(), control->top(), control->width(), control->height());
        if (!target.intersects(event->rect())) continue;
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
    container_.mousePress(pointOf(*event), button, shiftOf(*event));
    refresh();
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    container_.mouseMove(pointOf(*event), shiftOf(*event));
    refresh();
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    platform::MouseButton button;
    if (!buttonOf(*event, button)) return;
    container_.mouseRelease(pointOf(*event), button, shiftOf(*event));
    refresh();
}

#include "app/board/BoardView.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "app/QtDialogs.h"
#include "app/board/BoardZoom.h"
#include "app/board/ZoomBadge.h"
#include "app/board/ZoomCommands.h"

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

// The visible controls that show a picture, and the board rectangle they cover.
bool shown(const platform::ImageControl& control) {
    return control.visible() && control.hasPicture() && !control.picture().empty();
}
QRect boundsOfShown(const platform::Container& container) {
    QRect box;
    for (const platform::ImageControl* control : container.stackingOrder())
        if (shown(*control))
            box |= QRect(control->left(), control->top(), control->width(), control->height());
    return box;
}

// A board rectangle on the zoomed board, in its pixels.
QRect zoomed(const QRect& board, double zoom) {
    using board_zoom::toPixel;
    const QPoint topLeft(toPixel(board.left(), zoom), toPixel(board.top(), zoom));
    const QPoint end(toPixel(board.left() + board.width(), zoom),
                     toPixel(board.top() + board.height(), zoom));
    return QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
}

// How long a slice of making reduced images may hold up the event loop.
constexpr int kMakeSliceMs = 15;

}  // namespace

BoardView::BoardView(platform::Container& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // What the view shows stays where it is as it grows, so only what is new is painted.
    setAttribute(Qt::WA_StaticContents);
    setAutoFillBackground(false);
    // Space with a left drag pans, so the view takes the keyboard when the board is clicked.
    setFocusPolicy(Qt::StrongFocus);
    makeTimer_.setInterval(0);
    connect(&makeTimer_, &QTimer::timeout, this, &BoardView::makeZoomedImages);
    addZoomKeys();
}

void BoardView::addZoomKeys() {
    // One action a command: its keys work in the whole window, and a menu may show it too.
    for (const ZoomCommand& command : zoomCommands()) {
        auto* action = new QAction(QString::fromUtf8(command.caption), this);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command.run);
        addAction(action);
        zoomActions_.append(action);
    }
}

QScrollArea* BoardView::scrollArea() const {
    return qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
}

QPoint BoardView::scrollOffset() const {
    const QScrollArea* area = scrollArea();
    return area ? QPoint(area->horizontalScrollBar()->value(), area->verticalScrollBar()->value())
                : QPoint();
}

void BoardView::setScrollOffset(QPoint offset) {
    if (QScrollArea* area = scrollArea()) {
        area->horizontalScrollBar()->setValue(offset.x());
        area->verticalScrollBar()->setValue(offset.y());
    }
}

QPoint BoardView::viewportCentre() const {
    return parentWidget() ? parentWidget()->rect().center() : QPoint();
}

void BoardView::refresh() {
    showChanges(false);
}

void BoardView::repaintNow() {
    showChanges(true);
}

void BoardView::showChanges(bool now) {
    const QPoint origin = origin_;
    const double zoom = zoom_;
    takePendingFit();
    updateExtent(true);
    // What changed on the board, through the zoom; all of it when the board moved under the
    // view: a new zoom, or an origin that the board's growth to the left or up has shifted.
    const platform::Rect damage = container_.takeDamage();
    const QRect changed =
        origin_ != origin || zoom_ != zoom
            ? rect()
            : zoomed(QRect(damage.left, damage.top, damage.width(), damage.height()), zoom_)
                      .translated(-origin_) &
                  rect();
    if (!changed.isEmpty()) update(changed);
    // At once: whatever waits to be painted in the window, this change and any before it.
    if (now) QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

platform::Point BoardView::toBoard(QPoint widgetPoint) const {
    const QPoint p = widgetPoint + origin_;
    return {board_zoom::toBoard(p.x(), zoom_), board_zoom::toBoard(p.y(), zoom_)};
}

QPoint BoardView::toWidget(platform::Point boardPoint) const {
    return QPoint(board_zoom::toPixel(boardPoint.x, zoom_),
                  board_zoom::toPixel(boardPoint.y, zoom_)) -
           origin_;
}

QRect BoardView::wantedExtent(bool keepCurrent) const {
    const QSize viewport = parentWidget() ? parentWidget()->size() : QSize(0, 0);
    QRect extent(QPoint(0, 0), viewport);
    for (const platform::ImageControl* control : container_.stackingOrder())
        if (control->visible())
            extent |= zoomed(
                QRect(control->left(), control->top(), control->width(), control->height()), zoom_);
    extent.setTopLeft(QPoint(std::min(extent.left(), 0), std::min(extent.top(), 0)));
    if (keepCurrent) extent |= QRect(origin_, size());
    return extent;
}

void BoardView::updateExtent(bool keepWhatIsShown) {
    if (layingOut_) return;
    layingOut_ = true;
    QScrollArea* area = scrollArea();
    const QPoint scrolled = scrollOffset();
    // The view covers at least the viewport, and a scroll bar that comes or goes with the view's
    // new size changes the viewport. The scroll area shows or hides its bars later, so it is
    // asked to do so at once and the extent is taken again until the viewport keeps its size:
    // a view one scroll bar too short would cut the scroll range short of the shift below, and
    // the board would jump under the pointer.
    QPoint shift;
    for (int pass = 0; pass < 3; ++pass) {
        const QSize viewport = parentWidget() ? parentWidget()->size() : QSize(0, 0);
        // While a button is held the board never shrinks: a piece dragged away from the
        // board's edge would pull the scroll range back, and the board with it.
        const QRect extent = wantedExtent(keepWhatIsShown && buttonHeld_);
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
    // When the board grows to the left or upwards, or gives that room back after a drag, the
    // view scrolls by as much, so what the player sees stays where it was.
    if (keepWhatIsShown && !shift.isNull() && area) setScrollOffset(scrolled + shift);
    layingOut_ = false;
}

void BoardView::applyZoom(double zoom) {
    zoom_ = zoom;
    // The drag's extent was taken at the old zoom; the new one starts afresh.
    origin_ = QPoint();
    updateExtent(false);
}

void BoardView::zoomAt(double zoom, QPoint viewportPoint) {
    fitting_ = false;
    const double before = zoom_;
    showZoomAt(std::clamp(zoom, board_zoom::lowestZoom(),
                          board_zoom::zoomOfStep(board_zoom::kHighestStep)),
               viewportPoint);
    showZoomBadge(before);
}

void BoardView::showZoomBadge(double before) {
    if (zoom_ == before || !parentWidget()) return;
    if (!badge_) badge_ = new ZoomBadge(parentWidget());
    badge_->showZoom(zoom_);
}

void BoardView::showZoomAt(double zoom, QPoint viewportPoint) {
    const platform::Point anchor = toBoard(viewportPoint - pos());
    applyZoom(zoom);
    setScrollOffset(toWidget(anchor) - viewportPoint);
    update();
}

void BoardView::zoomInAt(QPoint viewportPoint) {
    zoomAt(board_zoom::zoomIn(zoom_), viewportPoint);
}

void BoardView::zoomOutAt(QPoint viewportPoint) {
    zoomAt(board_zoom::zoomOut(zoom_), viewportPoint);
}

void BoardView::zoomInAtCentre() {
    zoomInAt(viewportCentre());
}

void BoardView::zoomOutAtCentre() {
    zoomOutAt(viewportCentre());
}

void BoardView::actualSize() {
    zoomAt(1, viewportCentre());
}

void BoardView::fitAll() {
    fitting_ = false;
    const double before = zoom_;
    fitPieces();
    showZoomBadge(before);
}

void BoardView::takePendingFit() {
    if (!fitPending_ || boundsOfShown(container_).isEmpty()) return;
    fitPending_ = false;
    fitting_ = true;
    fitPieces();
    // A new board is painted once, with the reduced images of its zoom: none is drawn scaled
    // first and painted again when made.
    if (makeZoomedImagesFor(0)) zoomed_.dropHidden();
}

void BoardView::fitPieces() {
    QScrollArea* area = scrollArea();
    const QRect box = boundsOfShown(container_);
    if (!area || box.isEmpty()) return;
    // Only the pieces count: what the view showed before, and the picture, play no part.
    const QSize room = area->maximumViewportSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    applyZoom(board_zoom::fitBoxZoom(box.left(), box.top(), box.left() + box.width(),
                                     box.top() + box.height(), room.width(), room.height(), bar));
    // The board's origin stays at the top left, as on an unscaled board, along each side the
    // pieces fit in that way; along another the view scrolls to the pieces' edge.
    const QRect pieces = zoomed(box, zoom_).translated(-origin_);
    const QSize viewport = parentWidget()->size();
    QPoint scroll = -origin_;
    if (pieces.left() < scroll.x() || pieces.right() >= scroll.x() + viewport.width())
        scroll.setX(pieces.left());
    if (pieces.top() < scroll.y() || pieces.bottom() >= scroll.y() + viewport.height())
        scroll.setY(pieces.top());
    setScrollOffset(scroll);
    update();
}

void BoardView::dispatch(const std::function<void()>& deliver) {
    runCommand(window(), deliver);
    refresh();
}

bool BoardView::event(QEvent* event) {
    // The viewport's size is the view's least size and what a fit fits into.
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    if (event->type() == QEvent::NativeGesture) {
        pinch(static_cast<const QNativeGestureEvent&>(*event));
        return true;
    }
    return QWidget::event(event);
}

void BoardView::pinch(const QNativeGestureEvent& gesture) {
    switch (gesture.gestureType()) {
        case Qt::ZoomNativeGesture:
            // The value is the change of scale since the last event of the gesture.
            pinching_ = true;
            pinchCentre_ = gesture.position().toPoint() + pos();
            zoomAt(zoom_ * (1 + gesture.value()), pinchCentre_);
            break;
        case Qt::EndNativeGesture:
            if (pinching_) zoomAt(board_zoom::nearestZoom(zoom_), pinchCentre_);
            pinching_ = false;
            break;
        default:
            break;
    }
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !layingOut_) {
        if (fitting_)
            fitPieces();
        else
            updateExtent(true);
    }
    return QWidget::eventFilter(watched, event);
}

void BoardView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().window());
    const QRect exposed = event->rect();
    // Reduced images are made at the device's own pixels, so a ratio of 2 shows them sharp.
    const double scale = zoom_ * devicePixelRatioF();
    // Below zoom 1 the pieces are drawn from their reduced images and keep no display image,
    // which is as large as the piece's own pixels: one is made for a piece only while it is
    // drawn without a reduced image of its present picture.
    const bool reducing = zoom_ != 1 && scale < 1;
    if (reducing)
        images_.clear();
    else
        images_.dropStale();
    bool missing = false;
    QImage passing;
    for (const platform::ImageControl* control : container_.stackingOrder()) {
        if (!shown(*control)) continue;
        const QRect onBoard(control->left(), control->top(), control->width(), control->height());
        const QRect target = zoomed(onBoard, zoom_).translated(-origin_);
        if (!target.intersects(exposed)) continue;
        // Images drawn at their own size go without filtering: at zoom 1 board pixels are
        // drawn as they are at any device pixel ratio, and the raster engine blits an image
        // unfiltered in one pass where a filtered draw goes span by span.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        if (reducing && reducible(*control)) {
            if (const QImage* reduced = zoomed_.current(*control, scale)) {
                painter.drawImage(target.topLeft(), *reduced);
                continue;
            }
            // Until its reduced image is made, a piece is drawn from the one of the zoom
            // before, or from its display image, scaled as it is drawn.
            missing = true;
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            if (const QImage* stale = zoomed_.stale(*control)) {
                painter.drawImage(target, *stale);
                continue;
            }
        }
        const QImage& image = reducing
                                  ? (passing = toQImage(control->picture(), control->transparent()))
                                  : images_.imageFor(*control);
        const QRect source =
            control->stretch() ? image.rect() : QRect(QPoint(0, 0), onBoard.size());
        if (zoom_ == 1) {
            if (control->stretch())
                painter.drawImage(target, image);
            else
                painter.drawImage(target.topLeft(), image, source);
            continue;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(target, image, source);
    }
    if (missing && !makeTimer_.isActive()) makeTimer_.start();
}

bool BoardView::reducible(const platform::ImageControl& control) {
    const platform::Bitmap& picture = control.picture();
    return !control.stretch() && picture.width() == control.width() &&
           picture.height() == control.height();
}

bool BoardView::makeZoomedImagesFor(int sliceMs) {
    const double scale = zoom_ * devicePixelRatioF();
    if (scale >= 1) return true;
    QElapsedTimer slice;
    slice.start();
    for (const platform::ImageControl* control : container_.stackingOrder()) {
        if (!shown(*control) || !reducible(*control) || zoomed_.current(*control, scale)) continue;
        // Made from a display image of its own, let go once the reduced image is made.
        zoomed_.make(*control, toQImage(control->picture(), control->transparent()), scale,
                     devicePixelRatioF());
        if (sliceMs > 0 && slice.elapsed() > sliceMs) return false;
    }
    return true;
}

void BoardView::makeZoomedImages() {
    if (makeZoomedImagesFor(kMakeSliceMs)) {
        makeTimer_.stop();
        zoomed_.dropHidden();
    }
    update();
}

void BoardView::mousePressEvent(QMouseEvent* event) {
    platform::MouseButton button;
    if (!buttonOf(*event, button)) return;
    // Only a press that begins a gesture may pan: the board holds no press, nor does a pan. A
    // press of another button goes to the board as it always does.
    const bool first = !panning() && !container_.captured() &&
                       event->buttons() == event->button() &&
                       (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton);
    if (first && spaceHeld_ && event->button() == Qt::LeftButton) {
        startPan(*event);
        return;
    }
    buttonHeld_ = event->buttons() != Qt::NoButton;
    bool taken = true;
    dispatch([&] {
        taken =
            container_.mousePress(toBoard(event->position().toPoint()), button, shiftOf(*event));
    });
    if (!taken && first) {
        startPan(*event);
        pan_.pressedBoard = true;
    }
}

void BoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void BoardView::mouseMoveEvent(QMouseEvent* event) {
    if (panning()) {
        setScrollOffset(pan_.scrolledAt - (event->globalPosition().toPoint() - pan_.pointerAt));
        return;
    }
    buttonHeld_ = event->buttons() != Qt::NoButton;
    dispatch([&] { container_.mouseMove(toBoard(event->position().toPoint()), shiftOf(*event)); });
}

void BoardView::mouseReleaseEvent(QMouseEvent* event) {
    platform::MouseButton button;
    if (!buttonOf(*event, button)) return;
    if (panning() && event->button() == pan_.button) {
        const bool pressedBoard = pan_.pressedBoard;
        endPan();
        // The press the board had ends as any press does; a pan with Space never reached it.
        if (!pressedBoard) return;
    }
    // The board settles with the release, before a snap repaints it.
    buttonHeld_ = event->buttons() != Qt::NoButton;
    dispatch([&] {
        container_.mouseRelease(toBoard(event->position().toPoint()), button, shiftOf(*event));
    });
}

void BoardView::startPan(const QMouseEvent& event) {
    pan_ = Pan{event.button(), event.globalPosition().toPoint(), scrollOffset(), false};
    setCursor(Qt::ClosedHandCursor);
}

void BoardView::endPan() {
    pan_ = Pan{};
    if (spaceHeld_)
        setCursor(Qt::OpenHandCursor);
    else
        unsetCursor();
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        spaceHeld_ = true;
        if (!panning()) setCursor(Qt::OpenHandCursor);
    }
}

void BoardView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    if (!event->isAutoRepeat()) {
        spaceHeld_ = false;
        if (!panning()) unsetCursor();
    }
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    // A Space released in another window never comes back here.
    spaceHeld_ = false;
    if (!panning()) unsetCursor();
    QWidget::focusOutEvent(event);
}

void BoardView::wheelEvent(QWheelEvent* event) {
    // Without Ctrl the wheel scrolls the board, which the scroll area does.
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->position().toPoint() + pos();
    // One step a notch; a fine-grained wheel adds up its small angles to notches.
    wheelAngle_ += event->angleDelta().y();
    for (; wheelAngle_ >= 120; wheelAngle_ -= 120) zoomInAt(at);
    for (; wheelAngle_ <= -120; wheelAngle_ += 120) zoomOutAt(at);
}

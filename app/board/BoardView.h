#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/board/PieceImageCache.h"
#include "app/board/ZoomedImageCache.h"
#include "platform/forms/Container.h"

class QAction;
class QNativeGestureEvent;
class QScrollArea;
class ZoomBadge;

// Shows the visible image controls of a container in their stacking order, at a zoom, and feeds
// the mouse into it. It grows to take in every visible control, also those moved to the left of
// or above the board's origin, so the scroll area around it reaches every piece.
//
// A left or middle drag that starts on the bare board (a press that no control takes, once the
// pieces have handed it on) pans the view, and so does a left drag with Space held, anywhere.
//
// The zoom is display only: a pointer shows the board pixel floor((pointer + scroll) / zoom),
// and the container gets the mouse in board pixels, so every rule (hit test, drag, snap) is the
// same at every zoom and at zoom 1 nothing differs from an unscaled board.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(platform::Container& container, QWidget* parent = nullptr);

    // Takes in a change of the controls: a new extent, and a repaint of what the container
    // marked as changed (all of the view when the zoom or the board's origin changed).
    void refresh();
    // The same, painted at once with all that waits to be painted, without waiting for the event
    // loop.
    void repaintNow();

    // The board point shown at a point of this widget, and back.
    platform::Point toBoard(QPoint widgetPoint) const;
    QPoint toWidget(platform::Point boardPoint) const;

    double zoom() const { return zoom_; }
    // Zooms so that the board point under `viewportPoint` (a point of the scroll area's
    // viewport) stays there, as far as the scroll range allows. The player's zoom: the view no
    // longer fits itself to the window.
    void zoomAt(double zoom, QPoint viewportPoint);
    void zoomInAt(QPoint viewportPoint);
    void zoomOutAt(QPoint viewportPoint);

    // The zoom commands (see ZoomCommands.h): keys and menu items alike.
    void zoomInAtCentre();
    void zoomOutAtCentre();
    void actualSize();
    // Every visible control in the view, at the largest zoom of 1 or less that does it.
    void fitAll();
    // The commands as actions with their captions and keys, for a menu to show.
    const QList<QAction*>& zoomActions() const { return zoomActions_; }

    // A new board is about to be shown: at its first showing the view fits every visible
    // control into itself (see fitAll) and keeps doing so when the window's size changes,
    // until the player zooms.
    void fitNextBoard() { fitPending_ = true; }
    // The new board did not come: no fit is left pending.
    void cancelFit() { fitPending_ = false; }

    bool panning() const { return pan_.button != Qt::NoButton; }

    // The memory of the reduced images, in bytes, and how many display images are kept.
    std::size_t zoomedImageBytes() const { return zoomed_.bytes(); }
    std::size_t displayImageCount() const { return images_.size(); }
    // Whether reduced images are still to be made for the zoom shown.
    bool makingZoomedImages() const { return makeTimer_.isActive(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* scrollArea() const;
    QPoint scrollOffset() const;
    void setScrollOffset(QPoint offset);
    QPoint viewportCentre() const;
    void showChanges(bool now);
    // The rectangle of the zoomed board, in its pixels, that the view must cover; with
    // `keepCurrent` no smaller than the one it covers now.
    QRect wantedExtent(bool keepCurrent) const;
    // Sizes the view to the board. With `keepWhatIsShown` the scroll bars follow a change of
    // the board's origin, so that nothing moves on the screen.
    void updateExtent(bool keepWhatIsShown);
    // The zoom, with the view laid out for it, leaving the scroll bars to the caller.
    void applyZoom(double zoom);
    void showZoomAt(double zoom, QPoint viewportPoint);
    void addZoomKeys();
    void takePendingFit();
    // The largest zoom of 1 or less that shows every visible control, scrolled to them.
    void fitPieces();
    // A touchpad's pinch: a continuous zoom about its centre, put on the ladder at its end.
    void pinch(const QNativeGestureEvent& gesture);
    void startPan(const QMouseEvent& event);
    void endPan();
    // Runs a mouse event through the container; what a handler raises is shown, not lost.
    void dispatch(const std::function<void()>& deliver);
    // Makes the reduced images still missing for the zoom shown, a slice of time at a go.
    void makeZoomedImages();
    // Makes them for up to `sliceMs` of work, or all of them with 0; true when none is missing.
    bool makeZoomedImagesFor(int sliceMs);
    // Whether a reduced image is made for the control: its picture is drawn whole, unstretched.
    static bool reducible(const platform::ImageControl& control);
    // The player's zoom, shown for a moment in the corner when it is not `before`.
    void showZoomBadge(double before);

    platform::Container& container_;
    PieceImageCache images_;
    ZoomedImageCache zoomed_;
    QTimer makeTimer_;
    double zoom_ = 1;
    // The pixel of the zoomed board at the widget's top-left corner; at zoom 1 a board point.
    QPoint origin_;
    // While a button is held the board never shrinks, so nothing moves under the pointer.
    bool buttonHeld_ = false;
    bool fitPending_ = false;
    bool fitting_ = false;  // the view keeps fitting itself to the window's size
    bool layingOut_ = false;
    int wheelAngle_ = 0;  // wheel angle not yet taken as a zoom step, in eighths of a degree
    QList<QAction*> zoomActions_;
    QPointer<ZoomBadge> badge_;
    bool pinching_ = false;
    QPoint pinchCentre_;  // in the viewport
    bool spaceHeld_ = false;
    // A pan: the button that drives it, where the pointer and the scroll bars were at its start.
    struct Pan {
        Qt::MouseButton button = Qt::NoButton;
        QPoint pointerAt;  // on the screen: the view itself moves under the pointer
        QPoint scrolledAt;
        bool pressedBoard = false;  // the board had the press, and gets the release
    } pan_;
};

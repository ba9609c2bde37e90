#pragma once

#include <QPoint>
#include <QWidget>

#include "app/PieceImageCache.h"
#include "platform/Container.h"

class QScrollArea;

// Shows the visible image controls of a container in their stacking order and feeds the
// mouse into it. It grows to take in every visible control, also those moved to the left of
// or above the board's origin, so the scroll area around it reaches every piece.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(platform::Container& container, QWidget* parent = nullptr);

    // Takes in a change of the controls: new extent and a repaint.
    void refresh();
    // Paints at once, without waiting for the event loop.
    void repaintNow();

    // The board point shown at a point of this widget, and back.
    platform::Point toBoard(QPoint widgetPoint) const;
    QPoint toWidget(platform::Point boardPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateExtent();
    // Runs a mouse event through the container; what a handler raises is shown, not lost.
    void dispatch(const std::function<void()>& deliver);

    platform::Container& container_;
    PieceImageCache images_;
    QPoint origin_;  // the board point at the widget's top-left corner
};

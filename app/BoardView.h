#pragma once

#include <QWidget>

#include "app/PieceImageCache.h"
#include "platform/Container.h"

// Shows the visible image controls of a container in their stacking order and feeds the
// mouse into it. Its size grows to take in every visible control, so a scroll area around it
// reaches pieces placed beyond the window.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(platform::Container& container, QWidget* parent = nullptr);

    // Takes in a change of the controls: new extent and a repaint.
    void refresh();
    // Paints at once, without waiting for the event loop.
    void repaintNow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void updateExtent();

    platform::Container& container_;
    PieceImageCache images_;
};

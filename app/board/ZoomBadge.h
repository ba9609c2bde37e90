#pragma once

#include <QLabel>
#include <QTimer>

// The zoom, as "50 %", shown for a moment in the corner of the board's viewport after each
// change; the pointer passes through it to the board.
class ZoomBadge : public QLabel {
    Q_OBJECT
public:
    explicit ZoomBadge(QWidget* viewport);

    void showZoom(double zoom);
    static QString textOf(double zoom);

    // How long the zoom stays shown.
    static constexpr int kShownMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QTimer hideTimer_;
};

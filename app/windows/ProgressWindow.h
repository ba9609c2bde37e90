#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>

// The small borderless window shown while a game is built; its bar fills as the pieces are
// cut and written.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Moves the bar. A build hands no control to the event loop, so the window is painted here,
    // at once, but at most once a display frame: more often the screen would not show it, and
    // the paints would cost the build more than its own steps.
    void setPosition(int position);
    // Paints the shown window at once unless it was painted less than a frame ago.
    void paintIfDue();

    QLabel* messageLabel;
    QProgressBar* bar;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The time between two frames of the window's screen, in nanoseconds.
    qint64 frameNs() const;

    QElapsedTimer lastPaint_;
};

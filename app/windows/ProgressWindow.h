#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QWidget>

// The small borderless window shown while a game is built; its bar fills as the pieces are
// cut and written.
class ProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    // Moves the bar and paints the window at once: a build hands no control to the event loop.
    void setPosition(int position);

    QLabel* messageLabel;
    QProgressBar* bar;
};

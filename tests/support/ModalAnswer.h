#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window to open: `answer` runs inside its event loop once it is the
// active modal widget. Keep the object alive until the dialog has been answered.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || answered_) return;
            answered_ = true;
            timer_.stop();
            answer_(modal);
        });
        timer_.start();
    }

    bool answered() const { return answered_; }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    bool answered_ = false;
};

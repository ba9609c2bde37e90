#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// Ends the program once the window has painted for the first time and prints how long that
// took: from the moment in PUZZLE_LAUNCH_NS (wall-clock nanoseconds, set by whoever started the
// program) or, without it, from the making of this object.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget& window) : start_(launchTime()) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Runs once the paint that has begun is done.
            QTimer::singleShot(0, [this] {
                std::printf("shown_ms %.3f\n", double(now() - start_) / 1e6);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long long now() {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return t.tv_sec * 1000000000LL + t.tv_nsec;
    }
    static long long launchTime() {
        const char* launched = std::getenv("PUZZLE_LAUNCH_NS");
        return launched ? std::atoll(launched) : now();
    }

    long long start_;
    bool seen_ = false;
};

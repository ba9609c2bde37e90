// What the player sees while a game is built: the progress window over the main window, its
// bar painted as it fills at the screen's pace although the build hands nothing to the event
// loop, and the window gone when the pieces are out.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
#include <QScreen>
#include <QtTest/QTest>
#include <algorithm>
#include <vector>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/ProgressWindow.h"
#include "platform/pictures/BmpCodec.h"
#include "support/EngineFixture.h"

namespace {

// The bar's value each time the bar is painted, whether its window was shown then, and when
// its window was painted.
class BarPaints : public QObject {
public:
    explicit BarPaints(QProgressBar* bar) : bar_(bar) {
        bar_->installEventFilter(this);
        bar_->window()->installEventFilter(this);
        clock_.start();
    }
    ~BarPaints() override {
        bar_->removeEventFilter(this);
        bar_->window()->removeEventFilter(this);
    }

    std::vector<int> values;
    std::vector<double> windowAtMs;
    bool allShown = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (watched == bar_) {
            values.push_back(bar_->value());
            allShown = allShown && bar_->window()->isVisible();
        } else if (watched == bar_->window()) {
            windowAtMs.push_back(double(clock_.nsecsElapsed()) / 1e6);
        }
        return false;
    }

private:
    QProgressBar* bar_;
    QElapsedTimer clock_;
};

// The bar is painted only with its window, and the window at most once a frame.
void expectOncePerFrame(const BarPaints& paints, double frameMs) {
    EXPECT_EQ(paints.values.size(), paints.windowAtMs.size());
    for (std::size_t k = 1; k < paints.windowAtMs.size(); ++k)
        EXPECT_GE(paints.windowAtMs[k] - paints.windowAtMs[k - 1], frameMs - 0.01) << k;
}

class ProgressWindowTest : public testing_support::WindowsFixture {};

// A build of 96 pieces moves the bar 193 times and hands nothing to the event loop: the window
// is painted as it shows, empty, then at most once a display frame as the bar fills, and is
// gone at the end with the bar full.
TEST_F(ProgressWindowTest, TheWindowIsPaintedAtMostOnceAFrameWhileABuildRunsAndGoesAtTheEnd) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const std::string picture = folder.file("photo.bmp");
    testkit::writeFile(picture,
                       platform::encodeBmp24(testing_support::CoordinatePicture(1600, 600)));
    form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(picture); };
    form->onNewGame();
    ASSERT_TRUE(dialogs.messages.empty());

    BarPaints paints(progressWindow->bar);
    QElapsedTimer build;
    build.start();
    form->onRestartGame();
    const double buildMs = double(build.nsecsElapsed()) / 1e6;
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(Game.Count, 96);

    ASSERT_FALSE(paints.values.empty());
    EXPECT_TRUE(paints.allShown);
    EXPECT_EQ(paints.values.front(), 0);
    EXPECT_TRUE(std::is_sorted(paints.values.begin(), paints.values.end()));
    const double frameMs = 1000 / progressWindow->screen()->refreshRate();
    EXPECT_LE(double(paints.values.size()), buildMs / frameMs + 2) << buildMs << " ms";
    expectOncePerFrame(paints, frameMs);
    EXPECT_EQ(progressWindow->bar->value(), Game.Count);
    EXPECT_EQ(progressWindow->bar->maximum(), Game.Count);
    EXPECT_FALSE(progressWindow->isVisible());
    EXPECT_TRUE(form->isVisible());
}

// Steps of a millisecond each for a tenth of a second: the bar is painted as it advances, about
// once a frame, never twice in one.
TEST_F(ProgressWindowTest, TheBarAdvancesAtTheScreensPace) {
    progressWindow->bar->setRange(0, 100);
    progressWindow->setPosition(0);
    progressWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(progressWindow));
    BarPaints paints(progressWindow->bar);
    QElapsedTimer steps;
    steps.start();
    for (int position = 1; position <= 100; ++position) {
        QElapsedTimer step;
        step.start();
        while (step.nsecsElapsed() < 1000000) {
        }
        progressWindow->setPosition(position);
    }
    const double stepsMs = double(steps.nsecsElapsed()) / 1e6;
    progressWindow->close();

    const double frameMs = 1000 / progressWindow->screen()->refreshRate();
    EXPECT_GE(paints.values.size(), std::size_t(3));
    EXPECT_LE(double(paints.values.size()), stepsMs / frameMs + 1);
    EXPECT_TRUE(std::is_sorted(paints.values.begin(), paints.values.end()));
    EXPECT_GT(paints.values.back(), 50);
    expectOncePerFrame(paints, frameMs);
    EXPECT_EQ(progressWindow->bar->value(), 100);
}

}  // namespace

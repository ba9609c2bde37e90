// What the player sees while a game is built: the progress window over the main window, its
// bar painted at every step from empty to full although the build hands nothing to the event
// loop, and the window gone when the pieces are out.
#include <gtest/gtest.h>

#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
#include <QtTest/QTest>
#include <algorithm>
#include <vector>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/ProgressWindow.h"
#include "platform/pictures/BmpCodec.h"
#include "support/EngineFixture.h"

namespace {

// The bar's value each time the bar is painted, and whether its window was shown then.
class BarPaints : public QObject {
public:
    explicit BarPaints(QProgressBar* bar) : bar_(bar) { bar_->installEventFilter(this); }
    ~BarPaints() override { bar_->removeEventFilter(this); }

    std::vector<int> values;
    bool allShown = true;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && event->type() == QEvent::Paint) {
            values.push_back(bar_->value());
            allShown = allShown && bar_->window()->isVisible();
        }
        return false;
    }

private:
    QProgressBar* bar_;
};

class ProgressWindowTest : public testing_support::WindowsFixture {};

TEST_F(ProgressWindowTest, TheBarIsPaintedAtEveryStepOfABuildAndTheWindowGoesAtTheEnd) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const std::string picture = folder.file("photo.bmp");
    testkit::writeFile(picture,
                       platform::encodeBmp24(testing_support::CoordinatePicture(640, 480)));
    form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(picture); };
    form->onNewGame();
    ASSERT_TRUE(dialogs.messages.empty());

    BarPaints paints(progressWindow->bar);
    form->onRestartGame();
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_GT(Game.Count, 1);

    // Half the bar while the pieces are cut, the other half while they are written: a paint
    // for every value on the way, in order, ending full.
    ASSERT_FALSE(paints.values.empty());
    EXPECT_TRUE(paints.allShown);
    EXPECT_EQ(paints.values.front(), 0);
    EXPECT_EQ(paints.values.back(), Game.Count);
    EXPECT_EQ(progressWindow->bar->maximum(), Game.Count);
    EXPECT_TRUE(std::is_sorted(paints.values.begin(), paints.values.end()));
    for (int value = 0; value <= Game.Count; ++value)
        EXPECT_NE(std::find(paints.values.begin(), paints.values.end(), value), paints.values.end())
            << "no paint showing " << value << " of " << Game.Count;
    EXPECT_FALSE(progressWindow->isVisible());
    EXPECT_TRUE(form->isVisible());
}

}  // namespace

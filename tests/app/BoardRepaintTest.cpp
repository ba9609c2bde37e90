// A drag, a snap and a turn repaint only what changed: the union of the moving group's
// rectangles before and after, at zoom 1 and at a fitted zoom; and the screen then shows what a
// full repaint of the board shows.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QScreen>
#include <QtTest/QTest>

#include "BoardFixture.h"
#include "engine/Groups.h"
#include "support/BoardPlayer.h"

namespace {

using testing_support::BoardPlayer;

struct RepaintCase {
    const char* label;
    int width, height;
    std::uint32_t seed;
    bool fitted;
};

void PrintTo(const RepaintCase& c, std::ostream* out) {
    *out << c.label;
}

// The rectangles the view paints.
class PaintedRegion : public QObject {
public:
    explicit PaintedRegion(QWidget& view) : view_(view) { view_.installEventFilter(this); }
    ~PaintedRegion() override { view_.removeEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &view_ && event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget& view_;
};

class BoardRepaintTest : public testing_support::BoardFixture,
                         public testing::WithParamInterface<RepaintCase> {
protected:
    // Where the pieces of `group` lie on the view.
    QRect onView(const std::vector<int>& group) const {
        QRect box;
        for (const int index : group) {
            const platform::ImageControl& piece = BoardPlayer::piece(index);
            box |=
                QRect(view->toWidget({piece.left(), piece.top()}),
                      view->toWidget({piece.left() + piece.width(), piece.top() + piece.height()}) -
                          QPoint(1, 1));
        }
        return box;
    }

    // The viewport's pixels as the window shows them now, and as a full repaint draws them.
    QImage onScreen() const {
        return form->screen()
            ->grabWindow(form->winId())
            .toImage()
            .copy(QRect(viewport()->mapTo(form, QPoint(0, 0)), viewport()->size()))
            .convertToFormat(QImage::Format_RGB32);
    }
    QImage fullRepaint() const {
        return view->grab(QRect(view->mapFrom(viewport(), QPoint(0, 0)), viewport()->size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Runs `step`, on which only the pieces of `group` may change, and lets the window paint;
    // then the view has painted within the group's rectangles before and after, and the screen
    // shows what a full repaint shows.
    void expectOnlyTheGroupRepainted(const char* what, const std::vector<int>& group,
                                     const std::function<void()>& step) {
        SCOPED_TRACE(what);
        const QRect before = onView(group);
        PaintedRegion painted(*view);
        step();
        QCoreApplication::sendPostedEvents();
        const QRect after = onView(group);
        if (before != after) {
            EXPECT_FALSE(painted.region.isEmpty());
        }
        EXPECT_EQ(painted.region.subtracted(QRegion(before | after)), QRegion());
        EXPECT_EQ(onScreen(), fullRepaint());
    }
};

TEST_P(BoardRepaintTest, ADragASnapAndATurnRepaintOnlyTheirGroup) {
    const RepaintCase& c = GetParam();
    newGame(c.width, c.height, 1, c.seed);
    ASSERT_EQ(view->zoom() < 1, c.fitted);
    // Pieces 1 and 2 joined in place, on top; piece 3, their neighbour, on top too, below them.
    // All of it, and the turn about piece 2, lie well within the board as the view shows it, so
    // the view keeps its extent: what changes is the group's alone.
    const int s = Game.PicHeight / Game.Rows;
    platform::ImageControl& first = BoardPlayer::piece(1);
    platform::ImageControl& second = BoardPlayer::piece(2);
    platform::ImageControl& third = BoardPlayer::piece(3);
    first.setLeft(40);
    first.setTop(40 + 2 * s);
    second.setLeft(first.left() + s);
    second.setTop(first.top());
    SetLink(Game, 1, 2, 1);
    for (platform::ImageControl* piece : {&first, &second, &third})
        form->board().bringToFront(*piece);
    third.setLeft(first.left() + 2 * s + 30);
    third.setTop(first.top() + first.height() + 40);
    view->repaintNow();
    QCoreApplication::processEvents();
    ASSERT_FALSE(view->makingZoomedImages());
    ASSERT_EQ(onScreen(), fullRepaint());

    BoardPlayer player(*view, *form->scrollBox, {0, 0}, QRect());
    const auto grabAt = player.pressPoint(1, true);
    ASSERT_TRUE(grabAt);
    const std::vector<int> pair{1, 2};
    expectOnlyTheGroupRepainted("press", pair, [&] { player.press(*grabAt, Qt::LeftButton); });
    for (int step = 1; step <= 3; ++step)
        expectOnlyTheGroupRepainted("drag", pair, [&] {
            player.moveTo({grabAt->x + 23 * step, grabAt->y + 31 * step});
        });
    expectOnlyTheGroupRepainted("release", pair, [&] {
        player.release({grabAt->x + 69, grabAt->y + 93}, Qt::LeftButton);
    });
    ASSERT_EQ(BoardPlayer::groupOf(1), pair);

    // Piece 3 dragged near its place beside piece 2 and let go: it snaps into place.
    const auto thirdAt = player.pressPoint(3, true);
    ASSERT_TRUE(thirdAt);
    const platform::Point target{second.left() + s + 5, second.top() - 4};
    player.press(*thirdAt, Qt::LeftButton);
    const platform::Point end{thirdAt->x + target.x - third.left(),
                              thirdAt->y + target.y - third.top()};
    player.moveTo(end);
    QCoreApplication::sendPostedEvents();
    expectOnlyTheGroupRepainted("snap", {3}, [&] { player.release(end, Qt::LeftButton); });
    ASSERT_EQ(BoardPlayer::groupOf(1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(third.left(), second.left() + s);

    // A right click on piece 2 turns the three about it.
    const auto turnAt = player.pressPoint(2, true);
    ASSERT_TRUE(turnAt);
    expectOnlyTheGroupRepainted("turn", {1, 2, 3}, [&] { player.click(*turnAt, Qt::RightButton); });
    EXPECT_EQ(BoardPlayer::rotation(1), 2);
}

INSTANTIATE_TEST_SUITE_P(Zooms, BoardRepaintTest,
                         testing::Values(RepaintCase{"zoom_1", 640, 480, 4, false},
                                         RepaintCase{"fitted", 2400, 1800, 7, true}),
                         [](const auto& param) { return std::string(param.param.label); });

}  // namespace

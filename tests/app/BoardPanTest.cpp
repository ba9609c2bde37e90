// The board pans: a left or middle drag that starts on the bare board, or on a piece's white
// corner that nothing beneath takes, moves the view with the pointer and no piece; so does a left
// drag with Space held, anywhere. A press on a piece does what it always did.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "BoardFixture.h"

namespace {

class BoardPanTest : public testing_support::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // A medium game whose pieces fit the window at zoom 1; piece 2 far off makes the board
        // scroll both ways, and piece 1 lies alone, off the others.
        newGame(640, 480, 1, 4);
        ASSERT_EQ(view->zoom(), 1.0);
        platform::ImageControl& far = Game.Pieces[1][2][0];
        far.setLeft(2500);
        far.setTop(1800);
        lone().setLeft(900);
        lone().setTop(150);
        view->repaintNow();
    }
    static platform::ImageControl& lone() { return *Game.Pieces[1][1]; }

    std::vector<QPoint> piecePlaces() const {
        std::vector<QPoint> places;
        for (const platform::ImageControl* piece : shownPieces())
            places.push_back(pieceRect(*piece).topLeft());
        return places;
    }

    // The pointer's path on the viewport, as Qt delivers it to the view under it.
    void press(Qt::MouseButton button, QPoint at) {
        QTest::mousePress(view, button, {}, view->mapFrom(viewport(), at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(view, view->mapFrom(viewport(), at)); }
    void release(Qt::MouseButton button, QPoint at) {
        QTest::mouseRelease(view, button, {}, view->mapFrom(viewport(), at));
    }
    // A drag along `path`; the scroll offset after each step less the one before the press.
    // The hand shows while the view pans.
    std::vector<QPoint> drag(Qt::MouseButton button, const std::vector<QPoint>& path,
                             bool pans = true) {
        const QPoint before = scrolled();
        std::vector<QPoint> moved;
        press(button, path.front());
        for (std::size_t k = 1; k < path.size(); ++k) {
            moveTo(path[k]);
            moved.push_back(scrolled() - before);
            EXPECT_EQ(view->cursor().shape(), pans ? Qt::ClosedHandCursor : Qt::ArrowCursor);
        }
        release(button, path.back());
        return moved;
    }
};

TEST_F(BoardPanTest, ADragOfTheBareBoardMovesTheViewWithThePointerAndNoPiece) {
    const struct {
        const char* what;
        Qt::MouseButton button;
        QPoint from;
    } cases[] = {
        {"left on the bare board", Qt::LeftButton, {780, 520}},
        {"middle on the bare board", Qt::MiddleButton, {780, 520}},
        // Its top-left corner is white and nothing lies beneath: the piece hands the press on,
        // goes to the back, and the board has it.
        {"left on a lone piece's white corner", Qt::LeftButton, {901, 151}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->scrollBox->horizontalScrollBar()->setValue(300);
        form->scrollBox->verticalScrollBar()->setValue(100);
        const QPoint from = c.from - scrolled();
        ASSERT_EQ(form->board().controlAt(underViewportPoint(from)) == &lone(),
                  c.from == QPoint(901, 151));
        const auto places = piecePlaces();
        const auto moved =
            drag(c.button, {from, from + QPoint(-40, -10), from + QPoint(-120, -70)});
        EXPECT_EQ(moved, (std::vector<QPoint>{{40, 10}, {120, 70}}));
        EXPECT_EQ(piecePlaces(), places);
        EXPECT_FALSE(view->panning());
        EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(form->board().captured(), nullptr);
    }
    EXPECT_EQ(form->board().stackingOrder().front(), &lone());
}

TEST_F(BoardPanTest, APressOnAPieceDragsItAndSpaceWithTheLeftButtonPansFromAnywhere) {
    form->scrollBox->horizontalScrollBar()->setValue(500);
    const QPoint centre = onViewport(lone()).center();
    ASSERT_NE(lone().picture().pixel(lone().width() / 2, lone().height() / 2), platform::kWhite);

    // Space held, the press never reaches the piece: the view moves, the piece stays.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_EQ(QApplication::focusWidget(), view);
    const auto places = piecePlaces();
    QTest::keyPress(view, Qt::Key_Space);
    EXPECT_EQ(view->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(drag(Qt::LeftButton, {centre, centre + QPoint(-30, 0), centre + QPoint(-50, 0)}),
              (std::vector<QPoint>{{30, 0}, {50, 0}}));
    QTest::keyRelease(view, Qt::Key_Space);
    EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
    // The keys the board leaves still scroll it.
    const QPoint beforeKey = scrolled();
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_GT(scrolled().y(), beforeKey.y());
    EXPECT_EQ(piecePlaces(), places);
    EXPECT_NE(form->board().stackingOrder().back(), &lone());

    // Without it, the piece is dragged by the pointer's path and the view stays.
    const QPoint pressAt = onViewport(lone()).center();
    const QPoint leftAt = pieceRect(lone()).topLeft();
    EXPECT_EQ(drag(Qt::LeftButton, {pressAt, pressAt + QPoint(-30, 20), pressAt + QPoint(-60, 40)},
                   false),
              (std::vector<QPoint>{{0, 0}, {0, 0}}));
    EXPECT_EQ(pieceRect(lone()).topLeft(), leftAt + QPoint(-60, 40));
    EXPECT_EQ(form->board().stackingOrder().back(), &lone());
}

}  // namespace

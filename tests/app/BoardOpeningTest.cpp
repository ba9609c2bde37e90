// A game opens with every piece in sight: a new game, a loaded one, whatever the board showed
// before; at zoom 1 only when every piece fits so, and scrolled to the pieces where even the
// least zoom cannot hold them.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QtTest/QTest>
#include <random>

#include "BoardFixture.h"
#include "app/ProgramWindows.h"
#include "app/windows/PictureWindow.h"
#include "engine/SaveLoad.h"

namespace {

class BoardOpeningTest : public testing_support::BoardFixture {
protected:
    // A 16 x 16 game whose pieces lie strewn over `spread` board pixels each way from `from`,
    // saved and then loaded with "Загрузить...".
    void loadStrewnGame(platform::Point from, int spread, std::uint32_t seed) {
        constexpr int kSide = 60;
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> place(0, spread - kSide);
        pictureWindow->Imag.setPicture(platform::Bitmap(16 * 40, 16 * 40, 0x336699));
        Game.Rows = kGridSide;
        Game.Cols = kGridSide;
        Game.Count = kMaxPieces;
        for (int row = 1; row <= kGridSide; ++row) {
            for (int col = 1; col <= kGridSide; ++col) {
                platform::ImageControl& piece = *Game.Pieces[row][col];
                piece.setPicture(platform::Bitmap(kSide, kSide, 0x204060 + 0x0C0804 * col));
                piece.setWidth(kSide);
                piece.setHeight(kSide);
                piece.setLeft(from.x + place(random));
                piece.setTop(from.y + place(random));
                Game.Rotation[row][col] = 1;
            }
        }
        // The layout reaches the far corner of its square.
        Game.Pieces[kGridSide][kGridSide]->setLeft(from.x + spread - kSide);
        Game.Pieces[kGridSide][kGridSide]->setTop(from.y + spread - kSide);
        Game.Pieces[1][1]->setLeft(from.x);
        Game.Pieces[1][1]->setTop(from.y);
        const std::string path = folder.file("strewn.pzl");
        SaveGame(Game, path);
        form->onStopGame();
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        form->onOpenGame();
        ASSERT_TRUE(dialogs.messages.empty());
        ASSERT_EQ(shownPieces().size(), std::size_t(kMaxPieces));
    }
};

// The window's first size and a 640 x 480 picture: a medium game whose pieces fit opens at
// zoom 1 with the board's origin at the top left, as an unscaled board; one whose knobs reach
// below the window opens just below 1.
TEST_F(BoardOpeningTest, A640x480GameOpensAtZoomOneWhenEveryPieceFitsSo) {
    newGame(640, 480, 1, 4);
    EXPECT_EQ(form->scrollBox->size(), QSize(795, 565));
    EXPECT_EQ(view->zoom(), 1.0);
    EXPECT_EQ(scrolled(), QPoint(0, 0));
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
    // A window dragged larger: the board still covers all of it.
    form->resize(form->size() + QSize(150, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->scrollBox->size(), QSize(945, 665));
    EXPECT_EQ(view->zoom(), 1.0);
    EXPECT_TRUE(view->geometry().contains(viewport()->rect()));
    form->resize(form->size() - QSize(150, 100));
    QCoreApplication::processEvents();

    newGame(640, 480, 1, 7);
    ASSERT_GT(piecesOnViewport().height() / view->zoom(), viewport()->height());
    EXPECT_LT(view->zoom(), 1.0);
    EXPECT_GT(view->zoom(), 0.95);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
}

// In a maximised window's board: a new game of a photograph, then a 16 x 16 game loaded with
// its pieces strewn over 1,500 board pixels, then the first game again, which opens as it did,
// whatever the loaded game left behind. The zoom is the largest that shows every piece, and
// Ctrl+9 gives the same.
TEST_F(BoardOpeningTest, EveryPieceIsInSightWhenAGameOpensWhateverCameBefore) {
    resizeBoard(QSize(1920, 1040));
    const auto fillsTheView = [&] {
        const QRect pieces = piecesOnViewport();
        return pieces.width() >= viewport()->width() - 2 ||
               pieces.height() >= viewport()->height() - 2;
    };
    newGame(1381, 1036, 1, 5);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
    EXPECT_LT(view->zoom(), 1.0);
    EXPECT_TRUE(fillsTheView());
    const double firstZoom = view->zoom();
    const QPoint firstScroll = scrolled();

    loadStrewnGame({300, 200}, 1500, 1);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
    EXPECT_LT(view->zoom(), 1040.0 / 1500);
    EXPECT_TRUE(fillsTheView());
    const double loadedZoom = view->zoom();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    view->zoomAt(0.5, QPoint(0, 0));
    QTest::keyClick(form, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(view->zoom(), loadedZoom);

    newGame(1381, 1036, 1, 5);
    EXPECT_EQ(view->zoom(), firstZoom);
    EXPECT_EQ(scrolled(), firstScroll);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
}

// A board too small for every piece even at the least zoom shows the pieces' top left.
TEST_F(BoardOpeningTest, WhereTheLeastZoomCannotHoldThePiecesTheViewShowsTheirTopLeft) {
    resizeBoard(QSize(160, 140));
    loadStrewnGame({400, 300}, 1500, 2);
    EXPECT_EQ(view->zoom(), 0.125);
    EXPECT_EQ(piecesOnViewport().topLeft(), QPoint(0, 0));
}

}  // namespace

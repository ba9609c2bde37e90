// The board view's zoom: the pointer's board point, the fit of a new board, the wheel, a drag
// at the scrolled end, a whole game played at a quarter of the size, the last snap's repaint.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "BoardFixture.h"
#include "app/ProgramWindows.h"
#include "app/board/BoardZoom.h"
#include "app/board/ZoomBadge.h"
#include "app/board/ZoomCommands.h"
#include "app/windows/MainWindow.h"
#include "engine/EngineState.h"
#include "engine/Random.h"
#include "support/BoardPlayer.h"

namespace {

using testing_support::BoardPlayer;

TEST(BoardZoomMapping, APointerShowsTheBoardPixelOfItsZoomedPlaceAndMapsBack) {
    const struct {
        double zoom;
        int scroll, pointer, board;
    } cases[] = {
        {1, 0, 0, 0},
        {1, 130, 7, 137},
        {1, -40, 3, -37},
        {0.5, 0, 7, 14},
        {0.5, 10, 5, 30},
        {0.25, 100, 3, 412},
        {0.125, 0, 1, 8},
        {0.125, -8, 0, -64},
        {2, 0, 7, 3},
        {2, 1, 0, 0},
        {2, -1, 0, -1},
        {0.5, -3, 0, -6},
        {board_zoom::zoomOfStep(-1), 0, 100, 125},
        {board_zoom::zoomOfStep(1), 0, 126, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom " << c.zoom << ", scroll " << c.scroll << ", pointer " << c.pointer);
        EXPECT_EQ(board_zoom::toBoard(c.pointer + c.scroll, c.zoom), c.board);
        // Back: at a zoom of 1 or less every pixel comes back; above, every board point.
        if (c.zoom <= 1) {
            EXPECT_EQ(board_zoom::toPixel(c.board, c.zoom), c.pointer + c.scroll);
        }
        if (c.zoom >= 1) {
            EXPECT_EQ(board_zoom::toBoard(board_zoom::toPixel(c.board, c.zoom), c.zoom), c.board);
        }
    }
    for (int step = board_zoom::kLowestStep; step <= board_zoom::kHighestStep; ++step) {
        const double zoom = board_zoom::zoomOfStep(step);
        for (int pixel = -300; pixel <= 300; ++pixel) {
            const int board = board_zoom::toBoard(pixel, zoom);
            if (zoom <= 1) {
                ASSERT_EQ(board_zoom::toPixel(board, zoom), pixel) << zoom;
            }
            if (zoom >= 1) {
                ASSERT_EQ(board_zoom::toBoard(board_zoom::toPixel(pixel, zoom), zoom), pixel);
            }
        }
    }
    EXPECT_EQ(board_zoom::zoomOfStep(-9), 0.125);
    EXPECT_EQ(board_zoom::zoomOfStep(0), 1.0);
    EXPECT_EQ(board_zoom::zoomOfStep(3), 2.0);
    EXPECT_EQ(board_zoom::zoomIn(0.3), board_zoom::zoomOfStep(-5));
    EXPECT_EQ(board_zoom::zoomOut(0.3), board_zoom::zoomOfStep(-6));
    EXPECT_EQ(board_zoom::zoomIn(2.0), 2.0);
    EXPECT_EQ(board_zoom::zoomOut(0.125), 0.125);
}

class BoardZoomTest : public testing_support::BoardFixture {};

// A fitted board follows the window's size until the player zooms; Ctrl+9 fits again.
TEST_F(BoardZoomTest, TheFitFollowsTheWindowUntilThePlayerZooms) {
    newGame(2400, 1800, 1, 7);
    EXPECT_LT(view->zoom(), 1.0);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
    const double fitted = view->zoom();
    form->resize(form->width() / 2, form->height());
    QCoreApplication::processEvents();
    EXPECT_LT(view->zoom(), fitted);
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
    view->zoomInAt(QPoint(10, 10));
    const double chosen = view->zoom();
    form->resize(form->width() * 2, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->zoom(), chosen);
    view->fitAll();
    EXPECT_EQ(piecesOutOfSight(), std::vector<int>{});
}

TEST_F(BoardZoomTest, CtrlWheelKeepsTheBoardPointUnderThePointer) {
    newGame(2400, 1800, 1, 3);
    const QPoint pointer(300, 200);
    const auto wheel = [&](int angle) {
        QWheelEvent event(QPointF(view->mapFrom(viewport(), pointer)),
                          QPointF(view->mapToGlobal(view->mapFrom(viewport(), pointer))), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view, &event);
    };
    for (int notch = 0; notch < 8; ++notch) {
        const platform::Point before = underViewportPoint(pointer);
        const double zoom = view->zoom();
        wheel(120);
        EXPECT_GT(view->zoom(), zoom);
        // Zoomed in, a screen pixel is at most a board pixel: the very point stays.
        if (view->zoom() >= 1) {
            EXPECT_EQ(underViewportPoint(pointer), before) << view->zoom();
        }
        // Below 1 a screen pixel holds several board pixels: it stays within that pixel.
        const int slack = int(std::ceil(1 / view->zoom()));
        EXPECT_LE(std::abs(underViewportPoint(pointer).x - before.x), slack);
        EXPECT_LE(std::abs(underViewportPoint(pointer).y - before.y), slack);
    }
    // Without Ctrl the wheel scrolls and leaves the zoom alone.
    const double zoom = view->zoom();
    QWheelEvent plain(QPointF(pointer), QPointF(view->mapToGlobal(pointer)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &plain);
    EXPECT_EQ(view->zoom(), zoom);
}

// A piece's white corner over another piece, at zoom 1/2: the press is handed on and the piece
// beneath is dragged, by the board distance the pointer went.
TEST_F(BoardZoomTest, APressOnWhiteAtHalfSizeGoesToThePieceBeneath) {
    newGame(240, 180, 0, 11);
    platform::ImageControl& beneath = BoardPlayer::piece(1);
    platform::ImageControl& above = BoardPlayer::piece(2);
    beneath.setLeft(100);
    beneath.setTop(100);
    const platform::Point centre{100 + beneath.width() / 2, 100 + beneath.height() / 2};
    above.setLeft(centre.x);
    above.setTop(centre.y);
    form->board().bringToFront(beneath);
    form->board().bringToFront(above);
    view->zoomAt(0.5, QPoint(0, 0));
    view->repaintNow();
    const platform::Point pressed = view->toBoard(view->toWidget(centre));
    ASSERT_EQ(above.picture().pixel(pressed.x - above.left(), pressed.y - above.top()),
              platform::kWhite);
    ASSERT_NE(beneath.picture().pixel(pressed.x - 100, pressed.y - 100), platform::kWhite);

    const QPoint at = view->toWidget(centre);
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseMove(view, at + QPoint(20, 10));
    QTest::mouseRelease(view, Qt::LeftButton, {}, at + QPoint(20, 10));
    EXPECT_EQ(pieceRect(beneath).topLeft(), QPoint(140, 120));
    EXPECT_EQ(pieceRect(above).topLeft(), QPoint(centre.x, centre.y));
    EXPECT_EQ(form->board().stackingOrder().front(), &above);
}

// Below zoom 1 a piece is held at the size it is shown: once its reduced image is made it
// keeps no display image, which is as large as its own pixels; back at zoom 1 the shown pieces
// have theirs again.
TEST_F(BoardZoomTest, BelowZoomOneThePiecesAreHeldOnlyReduced) {
    newGame(240, 180, 0, 11);
    view->repaintNow();
    ASSERT_GT(view->displayImageCount(), 0u);
    view->zoomAt(0.5, QPoint(0, 0));
    view->repaintNow();
    for (int slice = 0; slice < 200 && view->makingZoomedImages(); ++slice) QTest::qWait(10);
    ASSERT_FALSE(view->makingZoomedImages());
    view->repaintNow();
    EXPECT_EQ(view->displayImageCount(), 0u);
    EXPECT_GT(view->zoomedImageBytes(), 0u);
    view->zoomAt(1, QPoint(0, 0));
    view->repaintNow();
    EXPECT_GT(view->displayImageCount(), 0u);
}

// Scrolled to the board's right end, the piece that makes that end is dragged back in: the
// board keeps its extent while the button is held, so nothing else moves on the screen.
TEST_F(BoardZoomTest, ADragAtTheScrolledEndMovesNothingElse) {
    newGame(640, 480, 1, 5);
    ASSERT_EQ(view->zoom(), 1.0);
    const auto pieces = shownPieces();
    const platform::ImageControl* edge =
        *std::max_element(pieces.begin(), pieces.end(), [](const auto* a, const auto* b) {
            return a->left() + a->width() < b->left() + b->width();
        });
    platform::ImageControl& rightmost = const_cast<platform::ImageControl&>(*edge);
    rightmost.setLeft(1000);  // the board reaches well beyond the window
    form->board().bringToFront(rightmost);
    view->repaintNow();
    QScrollBar* across = form->scrollBox->horizontalScrollBar();
    across->setValue(across->maximum());
    const platform::ImageControl* untouched = nullptr;
    for (const platform::ImageControl* piece : pieces)
        if (piece != &rightmost && viewport()->rect().contains(onViewport(*piece)))
            untouched = piece;
    ASSERT_NE(untouched, nullptr);
    const QPoint untouchedAt = onViewport(*untouched).topLeft();
    const int scrolled = across->value();

    BoardPlayer player(*view, *form->scrollBox, {0, 0}, QRect());
    const auto pressAt = player.pressPoint(rightmost.tag(), true);
    ASSERT_TRUE(pressAt);
    player.press(*pressAt, Qt::LeftButton);
    ASSERT_EQ(across->value(), scrolled);
    for (int step = 1; step <= 6; ++step) {
        player.moveTo({pressAt->x - 60 * step, pressAt->y});
        EXPECT_EQ(across->value(), scrolled) << step;
        EXPECT_EQ(onViewport(*untouched).topLeft(), untouchedAt) << step;
        EXPECT_EQ(rightmost.left(), 1000 - 60 * step);
    }
    const int heldWidth = view->width();
    player.release({pressAt->x - 360, pressAt->y}, Qt::LeftButton);
    // Let go, the board gives the room back.
    EXPECT_LT(view->width(), heldWidth);
}

// The last piece's snap is painted before the end of the game's box opens in front of it.
class BoxCapture : public testing_support::ScriptedDialogs {
public:
    explicit BoxCapture(std::function<void()> atMessage) : atMessage_(std::move(atMessage)) {}
    void showMessage(const std::string& text) override {
        atMessage_();
        ScriptedDialogs::showMessage(text);
    }

private:
    std::function<void()> atMessage_;
};

// A game played through the mouse at a quarter of the size ends as the same game played at
// zoom 1 does, with the pieces at the same board points. Played at zoom 1 again, the screen at
// the end-of-game box shows the last piece in place.
TEST_F(BoardZoomTest, AGameAtAQuarterOfTheSizeEndsAsAtZoomOne) {
    const auto play = [&](double zoom, std::vector<BoardPlayer::MouseStep>* record,
                          const std::vector<BoardPlayer::MouseStep>* replay) {
        newGame(240, 180, 0, 11);
        view->zoomAt(zoom, QPoint(0, 0));
        view->repaintNow();
        const int side = BoardPlayer::piece(1).width();
        const QSize room = viewport()->size() / zoom;
        BoardPlayer player(*view, *form->scrollBox, {Game.PicWidth + side + 30, 20},
                           QRect(10, Game.PicHeight + side + 30, room.width() - 20,
                                 room.height() - Game.PicHeight - side - 40));
        player.record = record;
        if (replay) {
            player.replay(*replay);
            return;
        }
        ASSERT_TRUE(player.placeAnchor());
        while (const int index = player.placeNext()) ASSERT_GT(index, 0);
    };

    std::vector<BoardPlayer::MouseStep> steps;
    play(0.25, &steps, nullptr);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Игра завершена"});
    EXPECT_TRUE(Game.Stopped);
    std::vector<QPoint> quarter;
    for (int index = 1; index <= Game.Count; ++index)
        quarter.push_back(pieceRect(BoardPlayer::piece(index)).topLeft());
    for (int index = 1; index <= Game.Count; ++index)
        EXPECT_EQ(BoardPlayer::position(index), BoardPlayer::targetOf(index)) << index;

    QImage atTheBox;
    BoxCapture capture([&] {
        // What the window shows now: the offscreen screen gives the window's painted pixels.
        atTheBox = form->screen()
                       ->grabWindow(form->winId())
                       .toImage()
                       .copy(QRect(viewport()->mapTo(form, QPoint(0, 0)), viewport()->size()))
                       .convertToFormat(QImage::Format_RGB32);
    });
    // The same game in fresh windows, whose pieces lie in their first stacking order.
    windows.reset();
    ResetEngine();
    windows = std::make_unique<ProgramWindows>();
    form = &windows->main();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    view = form->boardView();
    play(1, nullptr, &steps);
    EXPECT_EQ(capture.messages, std::vector<std::string>{"Игра завершена"});
    for (int index = 1; index <= Game.Count; ++index)
        EXPECT_EQ(pieceRect(BoardPlayer::piece(index)).topLeft(), quarter[std::size_t(index - 1)])
            << index;
    const QImage finished =
        view->grab(QRect(view->mapFrom(viewport(), QPoint(0, 0)), viewport()->size()))
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(atTheBox.isNull());
    EXPECT_EQ(atTheBox, finished);
}

// "Масштаб" in "Сервис" holds the very actions the keys trigger, made from one table: each item
// and its key lead to the same zoom.
TEST_F(BoardZoomTest, TheZoomMenuAndTheKeysAreOneTable) {
    newGame(2400, 1800, 1, 7);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QMenu* service = form->settingsAction->associatedObjects().isEmpty()
                         ? nullptr
                         : qobject_cast<QMenu*>(form->settingsAction->associatedObjects().first());
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->title(), "&Сервис");
    EXPECT_EQ(service->actions(),
              (QList<QAction*>{form->settingsAction, form->zoomMenu->menuAction()}));
    EXPECT_EQ(form->settingsAction->text(), "&Настройки...");
    EXPECT_EQ(form->zoomMenu->title(), "Масштаб");

    const QList<QAction*> items = form->zoomMenu->actions();
    EXPECT_EQ(items, view->zoomActions());
    const QStringList captions{"Увеличить", "Уменьшить", "Реальный размер", "Показать всё"};
    const QList<QKeySequence> keys{QKeySequence("Ctrl++"), QKeySequence("Ctrl+-"),
                                   QKeySequence("Ctrl+0"), QKeySequence("Ctrl+9")};
    ASSERT_EQ(items.size(), int(zoomCommands().size()));
    for (int k = 0; k < items.size(); ++k) {
        const ZoomCommand& row = zoomCommands()[std::size_t(k)];
        EXPECT_EQ(items[k]->text(), captions[k]);
        EXPECT_EQ(items[k]->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(items[k]->shortcuts(), row.keys);
        EXPECT_EQ(items[k]->shortcut(), keys[k]);
        EXPECT_TRUE(view->actions().contains(items[k]));
    }
    EXPECT_EQ(items[0]->shortcuts().value(1), QKeySequence("Ctrl+="));

    // From half size at the view's centre: the item chosen, then its key.
    const auto zoomAfter = [&](const std::function<void()>& command) {
        view->zoomAt(0.5, viewport()->rect().center());
        command();
        return view->zoom();
    };
    const double fitted = zoomAfter([&] { view->fitAll(); });
    const double expected[] = {board_zoom::zoomOfStep(-2), board_zoom::zoomOfStep(-4), 1.0, fitted};
    const Qt::Key pressed[] = {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_0, Qt::Key_9};
    for (int k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(captions[k].toStdString());
        const auto byMenu = zoomAfter([&] { items[k]->trigger(); });
        const auto byKey =
            zoomAfter([&] { QTest::keyClick(form, pressed[k], Qt::ControlModifier); });
        EXPECT_EQ(byMenu, byKey);
        EXPECT_EQ(byMenu, expected[k]);
    }
}

// After a change the zoom shows for about a second in the board's top right corner, as "126 %";
// the caption keeps its text.
TEST_F(BoardZoomTest, TheZoomShowsBrieflyInTheBoardsCorner) {
    newGame(640, 480, 1, 4);
    ASSERT_EQ(view->zoom(), 1.0);
    view->zoomInAt(viewport()->rect().center());
    auto* badge = viewport()->findChild<ZoomBadge*>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "126 %");
    EXPECT_EQ(ZoomBadge::textOf(0.5), "50 %");
    const QRect corner(viewport()->width() / 2, 0, viewport()->width() / 2,
                       viewport()->height() / 4);
    EXPECT_TRUE(corner.contains(badge->geometry()));
    EXPECT_EQ(form->windowTitle(), "Vexlo Puzzle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !badge->isVisible(); }, 3000));
}

// A touchpad's pinch zooms continuously about its centre and comes to rest on the ladder.
TEST_F(BoardZoomTest, APinchZoomsAboutItsCentreAndSettlesOnTheLadder) {
    newGame(2400, 1800, 1, 3);
    view->zoomAt(0.5, QPoint(0, 0));
    const QPoint centre(300, 200);
    const platform::Point before = underViewportPoint(centre);
    const auto gesture = [&](Qt::NativeGestureType type, double value) {
        const QPointF at(view->mapFrom(viewport(), centre));
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  view->mapToGlobal(at), value, QPointF());
        QApplication::sendEvent(view, &event);
    };
    gesture(Qt::BeginNativeGesture, 0);
    for (int k = 0; k < 3; ++k) gesture(Qt::ZoomNativeGesture, 0.1);
    EXPECT_NEAR(view->zoom(), 0.5 * 1.1 * 1.1 * 1.1, 1e-9);
    EXPECT_LE(std::abs(underViewportPoint(centre).x - before.x), 2);
    EXPECT_LE(std::abs(underViewportPoint(centre).y - before.y), 2);
    gesture(Qt::EndNativeGesture, 0);
    EXPECT_EQ(view->zoom(), board_zoom::zoomOfStep(-2));  // 0.6655 lies nearest 2^(-2/3)
    EXPECT_LE(std::abs(underViewportPoint(centre).x - before.x), 2);
    EXPECT_LE(std::abs(underViewportPoint(centre).y - before.y), 2);
}

}  // namespace

// The board view's zoom: the pointer's board point, the fit of a new board, the wheel, a drag
// at the scrolled end, a whole game played at a quarter of the size, the last snap's repaint.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "WindowsFixture.h"
#include "app/ProgramWindows.h"
#include "app/board/BoardZoom.h"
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

// A picture of soft colours, none of them white, as a BMP file.
std::string writePicture(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(60 + x * 150 / width, 90 + y * 100 / height,
                                200 - (x + y) * 120 / (width + height)));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    return path;
}

class BoardZoomTest : public testing_support::WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        view = form->boardView();
    }

    // A new game of a picture of this size at this level.
    void newGame(int width, int height, int level, std::uint32_t seed) {
        const std::string path = writePicture(folder.file("picture.bmp"), width, height);
        form->runFileDialog = [&](QFileDialog&) { return QString::fromStdString(path); };
        dialogs.yesNoAnswers = {false};  // kept whole when larger than the screen
        form->onNewGame();
        Game.Level = level;
        RandSeed(seed);
        form->onRestartGame();
        ASSERT_EQ(form->menuState(), kMenuPlaying);
    }

    QWidget* viewport() const { return form->scrollBox->viewport(); }
    // Where a board point is on the viewport.
    QPoint onViewport(platform::Point board) const {
        return view->mapTo(viewport(), view->toWidget(board));
    }
    platform::Point underViewportPoint(QPoint point) const {
        return view->toBoard(view->mapFrom(viewport(), point));
    }
    static QRect pieceRect(const platform::ImageControl& piece) {
        return QRect(piece.left(), piece.top(), piece.width(), piece.height());
    }
    // A piece's rectangle on the viewport.
    QRect onViewport(const platform::ImageControl& piece) const {
        const QPoint topLeft = onViewport({piece.left(), piece.top()});
        const QPoint end = onViewport({piece.left() + piece.width(), piece.top() + piece.height()});
        return QRect(topLeft, end - QPoint(1, 1));
    }
    std::vector<const platform::ImageControl*> shownPieces() const {
        std::vector<const platform::ImageControl*> pieces;
        for (const platform::ImageControl* piece : form->board().stackingOrder())
            if (piece->visible()) pieces.push_back(piece);
        return pieces;
    }

    BoardView* view = nullptr;
};

TEST_F(BoardZoomTest, ANewGameOpensAtZoomOneWhenThePictureFitsElseWithEveryPieceInView) {
    newGame(640, 480, 1, 7);
    EXPECT_EQ(view->zoom(), 1.0);
    EXPECT_EQ(form->scrollBox->size(), QSize(795, 565));
    // A window dragged larger: the board still covers all of it.
    form->resize(form->size() + QSize(150, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(form->scrollBox->size(), QSize(945, 665));
    EXPECT_EQ(view->zoom(), 1.0);
    EXPECT_TRUE(view->geometry().contains(viewport()->rect()));
    form->resize(form->size() - QSize(150, 100));
    QCoreApplication::processEvents();

    newGame(2400, 1800, 1, 7);
    EXPECT_LT(view->zoom(), 1.0);
    EXPECT_GE(view->zoom(), 0.125);
    const QRect seen = viewport()->rect();
    for (const platform::ImageControl* piece : shownPieces())
        EXPECT_TRUE(seen.contains(onViewport(*piece))) << piece->tag();

    // The fit follows the window's size until the player zooms; Ctrl+9 fits again.
    const double fitted = view->zoom();
    form->resize(form->width() / 2, form->height());
    QCoreApplication::processEvents();
    EXPECT_LT(view->zoom(), fitted);
    for (const platform::ImageControl* piece : shownPieces())
        EXPECT_TRUE(viewport()->rect().contains(onViewport(*piece))) << piece->tag();
    view->zoomInAt(QPoint(10, 10));
    const double chosen = view->zoom();
    form->resize(form->width() * 2, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->zoom(), chosen);
    view->fitAll();
    for (const platform::ImageControl* piece : shownPieces())
        EXPECT_TRUE(viewport()->rect().contains(onViewport(*piece))) << piece->tag();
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

}  // namespace

// One drag step of a group of 96 large pieces: MoveGroup and the repaint of the board view in
// the main window, on Qt's offscreen platform, at zoom 1 and reduced; the same of a group of
// 200 among the 256 pieces of a square picture cut in 16 rows, at zoom 1 and fitted; one zoom
// step of the wheel on the large board; the memory of the reduced images. The floor of the
// times paints one image of the view's size. And a drag step of 12 joined pieces in a 1280 x 900
// board, through the mouse as the player drags, with the pixels it repaints; its floor paints
// one image of the group's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QWheelEvent>
#include <cmath>

#include "BenchSupport.h"
#include "ProbeSupport.h"
#include "app/ProgramWindows.h"
#include "app/board/BoardZoom.h"
#include "app/board/PieceImageCache.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "engine/Cutting.h"
#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/StartGame.h"
#include "platform/system/FolderLock.h"
#include "platform/system/PlayerFolders.h"
#include "platform/system/ProgramFolder.h"
#include "storage/FilePlaces.h"

namespace {

const char* const kLargest = "largest.jpg";
const char* const kSquare = "1024x1024.jpg";
constexpr int kJoinedOfSquare = 200;
const char* const kSmall = "640x480.jpg";
constexpr int kViewWidth = 795;
constexpr int kViewHeight = 565;
constexpr QSize kWideView(1280, 900);

void settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

// The game on the board, solved from `at` and joined into one group.
void joinWholeBoard(QPoint at = QPoint()) {
    const CutPlan plan = PlanCut(Game.Level, Game.ChosenRows, Game.PicWidth, Game.PicHeight);
    for (int row = 1; row <= Game.Rows; ++row) {
        for (int col = 1; col <= Game.Cols; ++col) {
            const int i = CellToIndex(Game, {col, row});
            Game.Pieces[row][col]->setLeft(at.x() + (col - 1) * plan.CellSide);
            Game.Pieces[row][col]->setTop(at.y() + (row - 1) * plan.CellSide);
            if (col < Game.Cols) SetLink(Game, i, i + 1, 1);
            if (row < Game.Rows) SetLink(Game, i, i + Game.Cols, 1);
        }
    }
}

// What a step does: MoveGroup, the repaint of the view, or both.
enum class Step { Both, MoveOnly, RepaintOnly };

// Lets the view make the reduced images of the zoom it shows.
void makeZoomedImages() {
    BoardView& view = *mainWindow->boardView();
    view.repaintNow();
    do QCoreApplication::processEvents();
    while (view.makingZoomedImages());
}

// The largest game joined into one group in the main window, shown at `zoom`.
void showLargestGame(double zoom) {
    pictureWindow->Imag.setPicture(bench::picture(kLargest));
    Game.Level = 1;
    RandSeed(1);
    StartGame(Game);
    joinWholeBoard();
    mainWindow->show();
    mainWindow->boardView()->zoomAt(zoom, QPoint(0, 0));
    mainWindow->boardView()->repaintNow();
    settle();
    if (mainWindow->scrollBox->size() != QSize(kViewWidth, kViewHeight))
        throw std::logic_error("the board's scroll box is not 795 x 565");
    makeZoomedImages();
}

// A game of 16 rows of 16 in the main window: the first 200 pieces put together and joined into
// one group at the board's origin, the other 56 where the medium level dealt them. Shown at
// zoom 1, or fitted to show every piece.
void showSquareGame(bool fitted) {
    pictureWindow->Imag.setPicture(bench::picture(kSquare));
    Game.Level = 1;
    Game.ChosenRows = 16;
    RandSeed(1);
    StartGame(Game);
    const CutPlan plan = PlanCut(Game.Level, Game.ChosenRows, Game.PicWidth, Game.PicHeight);
    for (int index = 1; index <= kJoinedOfSquare; ++index) {
        const platform::Point cell = IndexToCell(Game, index);
        PieceOf(Game, index).setLeft((cell.x - 1) * plan.CellSide);
        PieceOf(Game, index).setTop((cell.y - 1) * plan.CellSide);
        if (cell.x < Game.Cols && index + 1 <= kJoinedOfSquare) SetLink(Game, index, index + 1, 1);
        if (index + Game.Cols <= kJoinedOfSquare) SetLink(Game, index, index + Game.Cols, 1);
    }
    mainWindow->show();
    mainWindow->boardView()->zoomAt(1, QPoint(0, 0));
    if (fitted) mainWindow->boardView()->fitAll();
    mainWindow->boardView()->repaintNow();
    settle();
    if (mainWindow->scrollBox->size() != QSize(kViewWidth, kViewHeight))
        throw std::logic_error("the board's scroll box is not 795 x 565");
    makeZoomedImages();
}

void endGame() {
    ClearBoard(Game);
    mainWindow->boardView()->zoomAt(1, QPoint(0, 0));
    mainWindow->hide();
    settle();
}

void DragStep(benchmark::State& state, Step step, double zoom) {
    try {
        showLargestGame(zoom);
        int dx = 3;
        bench::timeLoop(state, [&] {
            if (step != Step::RepaintOnly) MoveGroup(Game, 1, dx, 0, true);
            // The step paints what the move changed; the repaint alone, all of the view.
            if (step == Step::Both) mainWindow->boardView()->repaintNow();
            if (step == Step::RepaintOnly) mainWindow->boardView()->repaint();
            dx = -dx;
        });
        endGame();
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void DragSquareStep(benchmark::State& state, bool fitted) {
    try {
        showSquareGame(fitted);
        int dx = 3;
        bench::timeLoop(state, [&] {
            MoveGroup(Game, 1, dx, 0, true);
            mainWindow->boardView()->repaintNow();
            dx = -dx;
        });
        state.SetLabel("zoom " + std::to_string(mainWindow->boardView()->zoom()));
        Game.ChosenRows = 0;
        endGame();
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// Ctrl and the wheel at the view's centre, one notch in or out, until the view has painted:
// the first frame after a step draws the reduced images of the zoom before, scaled. The view
// has made every reduced image of the zoom it leaves, as when the player waits a moment.
void ZoomStep(benchmark::State& state) {
    try {
        showLargestGame(0.25);
        BoardView& view = *mainWindow->boardView();
        const QPointF centre(view.mapFrom(mainWindow->scrollBox->viewport(),
                                          mainWindow->scrollBox->viewport()->rect().center()));
        int notch = 120;
        for (auto _ : state) {
            state.PauseTiming();
            makeZoomedImages();
            state.ResumeTiming();
            QWheelEvent wheel(centre, view.mapToGlobal(centre), QPoint(), QPoint(0, notch),
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&view, &wheel);
            view.repaint();
            notch = -notch;
        }
        endGame();
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// The memory of the reduced images, on a walk down the ladder from zoom 1 to 1/8 and back,
// each zoom's images all made before the next step. Counters: the most the cache held, the
// pieces' own bytes (which it must stay below), and the most it held beyond the images of the
// zoom shown, in zooms' worth (at most one).
void ZoomCacheMemory(benchmark::State& state) {
    try {
        showLargestGame(1);
        BoardView& view = *mainWindow->boardView();
        double pieceBytes = 0;
        for (const platform::ImageControl* piece : mainWindow->board().stackingOrder())
            if (piece->visible()) pieceBytes += 4.0 * piece->width() * piece->height();
        const auto bytesAt = [&](double zoom) {
            return zoom >= 1 ? 0.0 : pieceBytes * zoom * zoom;
        };
        double most = 0, beyond = 0;
        for (auto _ : state) {
            std::vector<int> walk;
            for (int step = -1; step >= board_zoom::kLowestStep; --step) walk.push_back(step);
            for (int step = board_zoom::kLowestStep + 1; step <= 0; ++step) walk.push_back(step);
            double previous = 1;
            for (const int step : walk) {
                const double zoom = board_zoom::zoomOfStep(step);
                view.zoomAt(zoom, QPoint(0, 0));
                // Between the step and the last reduced image made, at each slice.
                view.repaintNow();
                while (view.makingZoomedImages()) {
                    QCoreApplication::processEvents();
                    const double held = double(view.zoomedImageBytes());
                    most = std::max(most, held);
                    const double other = std::max(bytesAt(previous), 1.0);
                    beyond = std::max(beyond, (held - bytesAt(zoom)) / other);
                }
                previous = zoom;
            }
        }
        state.counters["most_bytes"] = most;
        state.counters["piece_bytes"] = pieceBytes;
        state.counters["zooms_beyond"] = beyond;
        endGame();
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// The view's paints and the pixels they cover.
class PaintedPixels : public QObject {
public:
    explicit PaintedPixels(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintedPixels() override { widget_.removeEventFilter(this); }
    double pixels = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint)
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                pixels += double(rect.width()) * rect.height();
        return false;
    }

private:
    QWidget& widget_;
};

// The size of the easy game of the small picture put together: 4 x 3 pieces.
QSize joinedGroupSize() {
    const platform::Bitmap& picture = bench::picture(kSmall);
    const CutPlan plan = PlanCut(0, 0, picture.width(), picture.height());
    return QSize((plan.Cols - 1) * plan.CellSide + plan.ImageSide,
                 (plan.Rows - 1) * plan.CellSide + plan.ImageSide);
}

// A drag step of the 12 pieces of the small picture's easy game, joined, in a 1280 x 900 board:
// the pointer moves 3 pixels with the left button held on the group, and the view paints what
// that changed, as the event loop has it painted. Counters: the pixels each step repaints and
// the group's own.
void GroupDragStep(benchmark::State& state) {
    try {
        pictureWindow->Imag.setPicture(bench::picture(kSmall));
        Game.Level = 0;
        RandSeed(1);
        StartGame(Game);
        if (Game.Count != 12) throw std::logic_error("the easy game has no 12 pieces");
        joinWholeBoard(QPoint(240, 160));
        MainWindow& window = *mainWindow;
        window.show();
        window.resize(window.size() + kWideView - window.scrollBox->size());
        BoardView& view = *window.boardView();
        view.zoomAt(1, QPoint(0, 0));
        view.repaintNow();
        settle();
        const QSize group = joinedGroupSize();
        // The middle of piece 1's body, a pixel of its picture.
        const platform::ImageControl& first = *Game.Pieces[1][1];
        const QPoint pressAt =
            view.toWidget({first.left() + first.width() / 2, first.top() + first.height() / 2});
        const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(at), view.mapToGlobal(QPointF(at)), button, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(&view, &event);
        };
        send(QEvent::MouseButtonPress, pressAt, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        PaintedPixels painted(view);
        bool away = false;
        bench::timeLoop(state, [&] {
            away = !away;
            send(QEvent::MouseMove, pressAt + (away ? QPoint(3, 0) : QPoint()), Qt::NoButton,
                 Qt::LeftButton);
            QCoreApplication::sendPostedEvents();
        });
        state.counters["pixels_repainted"] = painted.pixels / double(state.iterations() + 1);
        state.counters["group_pixels"] = double(group.width()) * group.height();
        // Let go as after a finished game: the whole board is one group, and a snap would end
        // the game with its box.
        Game.Stopped = true;
        send(QEvent::MouseButtonRelease, pressAt, Qt::LeftButton, Qt::NoButton);
        window.resize(window.size() - kWideView + QSize(kViewWidth, kViewHeight));
        endGame();
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// Painting one image of the group's size once onto an image of the board's size.
void GroupDragStepFloor(benchmark::State& state) {
    try {
        const QSize group = joinedGroupSize();
        const QImage source =
            toQImage(bench::crop(bench::picture(kLargest), group.width(), group.height()), true);
        QImage target(kWideView, QImage::Format_RGB32);
        target.fill(Qt::gray);
        bench::timeLoop(state, [&] {
            QPainter painter(&target);
            painter.drawImage(240, 160, source);
            painter.end();
            benchmark::DoNotOptimize(target.constBits());
        });
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// Painting one 795 x 565 image once: a piece's kind of display image, onto an image of the
// offscreen window's format.
void DragStepFloor(benchmark::State& state) {
    try {
        const QImage source =
            toQImage(bench::crop(bench::picture(kLargest), kViewWidth, kViewHeight), true);
        QImage target(kViewWidth, kViewHeight, QImage::Format_RGB32);
        target.fill(Qt::gray);
        bench::timeLoop(state, [&] {
            QPainter painter(&target);
            painter.drawImage(0, 0, source);
            painter.end();
            benchmark::DoNotOptimize(target.constBits());
        });
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testkit::TempDir folder;
    platform::setProgramFolder(folder.path());
    const probe::OwnPlayerFolders playerFolders;
    // The largest game is started over and over: the state folder's lock is held here, as
    // another copy of the game would hold it, so that none of those games is written out while
    // the steps are timed.
    platform::makePlayerFolders(storage::playerStateFolder());
    const platform::FolderLock stateFolder(storage::playerStateFolder());
    initializeApplication();
    ProgramWindows windows;

    const struct {
        const char* name;
        double zoom;
    } zooms[] = {{"DragStep/96_large_pieces", 1},
                 {"DragStep/96_large_pieces_zoom_1_4", 0.25},
                 {"DragStep/96_large_pieces_zoom_1_8", 0.125}};
    for (const auto& zoom : zooms) {
        benchmark::RegisterBenchmark(zoom.name, DragStep, Step::Both, zoom.zoom)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(zoom.name) + "/floor").c_str(), DragStepFloor)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const bool fitted : {false, true}) {
        const std::string name =
            std::string("DragStep/200_of_256_pieces") + (fitted ? "_fitted" : "");
        benchmark::RegisterBenchmark(name.c_str(), DragSquareStep, fitted)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((name + "/floor").c_str(), DragStepFloor)
            ->Unit(benchmark::kMicrosecond);
    }
    // Its two halves, for a profile; the table shows only the whole step.
    benchmark::RegisterBenchmark("DragStepPart/move_group", DragStep, Step::MoveOnly, 1.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DragStepPart/repaint", DragStep, Step::RepaintOnly, 1.0)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GroupDragStep/12_joined_pieces_1280x900", GroupDragStep)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("GroupDragStep/12_joined_pieces_1280x900/floor",
                                 GroupDragStepFloor)
        ->Unit(benchmark::kMicrosecond);
    // Each step makes the reduced images of the zoom before untimed: a fixed count of steps.
    benchmark::RegisterBenchmark("ZoomStep/96_large_pieces", ZoomStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(12);
    benchmark::RegisterBenchmark("ZoomStep/96_large_pieces/floor", DragStepFloor)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ZoomCacheMemory/96_large_pieces", ZoomCacheMemory)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// One drag step of a group of 96 large pieces: MoveGroup and the repaint of the board view in
// the main window, on Qt's offscreen platform. Its floor paints one image of the view's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "BenchSupport.h"
#include "app/MainWindow.h"
#include "app/PictureWindow.h"
#include "app/PieceImageCache.h"
#include "app/ProgramWindows.h"
#include "engine/Cutting.h"
#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/StartGame.h"
#include "platform/ProgramFolder.h"

namespace {

const char* const kLargest = "largest.jpg";
constexpr int kViewWidth = 795;
constexpr int kViewHeight = 565;

void settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

// The largest game, solved and joined into one group, in the main window.
void joinWholeBoard() {
    const CutPlan plan = PlanCut(Game.Level, Game.PicWidth, Game.PicHeight);
    for (int row = 1; row <= Game.Rows; ++row) {
        for (int col = 1; col <= Game.Cols; ++col) {
            const int i = CellToIndex({col, row});
            Game.Pieces[row][col]->setLeft((col - 1) * plan.S);
            Game.Pieces[row][col]->setTop((row - 1) * plan.S);
            if (col < Game.Cols) SetLink(Game, i, i + 1, 1);
            if (row < Game.Rows) SetLink(Game, i, i + Game.Cols, 1);
        }
    }
}

// What a step does: MoveGroup, the repaint of the view, or both.
enum class Step { Both, MoveOnly, RepaintOnly };

void DragStep(benchmark::State& state, Step step) {
    try {
        pictureWindow->Imag.setPicture(bench::picture(kLargest));
        Game.Level = 1;
        RandSeed(1);
        StartGame(Game);
        joinWholeBoard();
        mainWindow->show();
        mainWindow->boardView()->repaintNow();
        settle();
        if (mainWindow->scrollBox->size() != QSize(kViewWidth, kViewHeight))
            throw std::logic_error("the board's scroll box is not 795 x 565");
        int dx = 3;
        bench::timeLoop(state, [&] {
            if (step != Step::RepaintOnly) MoveGroup(Game, 1, dx, 0, true);
            if (step != Step::MoveOnly) mainWindow->boardView()->repaintNow();
            dx = -dx;
        });
        ClearBoard(Game);
        mainWindow->hide();
        settle();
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
    bench::TempFolder folder;
    platform::setProgramFolder(folder.path());
    InitializeApplication();
    ProgramWindows windows;

    benchmark::RegisterBenchmark("DragStep/96_large_pieces", DragStep, Step::Both)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DragStep/96_large_pieces/floor", DragStepFloor)
        ->Unit(benchmark::kMicrosecond);
    // Its two halves, for a profile; the table shows only the whole step.
    benchmark::RegisterBenchmark("DragStepPart/move_group", DragStep, Step::MoveOnly)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DragStepPart/repaint", DragStep, Step::RepaintOnly)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

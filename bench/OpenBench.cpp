// From "Да" to a playable board, in the program's windows on Qt's offscreen platform, as the
// player goes: a 50-megapixel photograph chosen with "Новая игра..." on a 1920 x 1080 screen, the
// offer to reduce it answered "Да", the medium game started at once with "Перезапуск игры", and
// the events run until the board has painted for the last time. Timed by the processor time of
// the thread from the answer to the end of that paint, as the other figures are (the wall clock
// too, as a counter); its floor, libjpeg's own decode of the photograph at the DCT scale the
// reduction decodes it at. Counters: the progress window's paints during the build beside the
// display frames the build lasted, and the board's paints from the build on.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QProgressBar>
#include <QScrollArea>
#include <ctime>

#include "BenchSupport.h"
#include "DecodeFloor.h"
#include "ProbeSupport.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "app/windows/ProgressWindow.h"
#include "engine/PictureFit.h"
#include "engine/Random.h"
#include "platform/forms/Dialogs.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/system/ProgramFolder.h"

namespace {

// A 50-megapixel phone photograph.
const char* const kPhoto = "8160x6120.jpg";
using bench::kFullHdArea;
// A display frame, the most often the progress window need be painted.
constexpr double kFrameMs = 1000.0 / 60;
// The board has painted for the last time when nothing has been painted for this long.
constexpr int kQuietMs = 300;

// Counts the paints of a widget and keeps the time the last one began.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCount() override { widget_.removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    QWidget& widget_;
};

// The processor time of this thread, in nanoseconds.
qint64 threadNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Answers the offer to reduce the photograph "Да", and notes when.
class AnswerYes : public platform::DialogProvider {
public:
    void showMessage(const std::string&) override {}
    std::string inputBox(const std::string&, const std::string&,
                         const std::string& value) override {
        return value;
    }
    bool askYesNo(const std::string&) override {
        answered.restart();
        answeredCpu = threadNs();
        return true;
    }
    QElapsedTimer answered;
    qint64 answeredCpu = 0;
};

void OpenToPlay(benchmark::State& state) {
    try {
        const QString photo = QString::fromStdString(bench::picturePath(kPhoto));
        MainWindow& window = *mainWindow;
        AnswerYes answers;
        platform::DialogProvider* const before = platform::installDialogProvider(&answers);
        window.screenRoom = [] { return kFullHdArea; };
        window.runFileDialog = [&](QFileDialog&) { return photo; };
        // The maximised window's board.
        window.show();
        window.resize(window.size() + QSize(kFullHdArea.width, kFullHdArea.height) -
                      window.scrollBox->size());
        QCoreApplication::processEvents();
        Game.Level = 1;
        double progressPaints = 0, buildMs = 0, boardPaints = 0, wallMs = 0;
        for (auto _ : state) {
            PaintCount board(*window.boardView());
            PaintCount progress(*progressWindow->bar);
            window.onNewGame();
            RandSeed(5);
            const int paintsBefore = board.paints;
            QElapsedTimer build;
            build.start();
            window.onRestartGame();
            buildMs += double(build.nsecsElapsed()) / 1e6;
            progressPaints += progress.paints;
            // Until the board has been quiet for a while: the last paint ended at the last
            // turn of the loop that saw one.
            qint64 lastPaintEnd = answers.answered.nsecsElapsed();
            qint64 lastPaintCpu = threadNs();
            QElapsedTimer quiet;
            quiet.start();
            for (int seen = board.paints; quiet.elapsed() < kQuietMs;) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (board.paints != seen) {
                    seen = board.paints;
                    lastPaintEnd = answers.answered.nsecsElapsed();
                    lastPaintCpu = threadNs();
                    quiet.restart();
                }
            }
            boardPaints += board.paints - paintsBefore;
            wallMs += double(lastPaintEnd) / 1e6;
            state.SetIterationTime(double(lastPaintCpu - answers.answeredCpu) / 1e9);
            if (Game.Count != 48) throw std::logic_error("the reduced game has no 48 pieces");
        }
        const double runs = double(state.iterations());
        state.counters["progress_paints"] = progressPaints / runs;
        state.counters["progress_floor"] = buildMs / runs / kFrameMs + 2;
        state.counters["build_ms"] = buildMs / runs;
        state.counters["board_paints"] = boardPaints / runs;
        state.counters["wall_ms"] = wallMs / runs;
        platform::installDialogProvider(before);
        ClearBoard(Game);
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// libjpeg decoding the photograph at the scale the reduction decodes it at.
void OpenToPlayFloor(benchmark::State& state) {
    try {
        bench::ReducedJpegDecodeFloor(state, bench::picturePath(kPhoto));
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
    // The games it opens and the window's size are kept in folders of its own, not the player's.
    const probe::OwnPlayerFolders playerFolders;
    initializeApplication();
    ProgramWindows windows;
    // The processor time the benchmark itself takes (manual, as the events between the paints
    // are idle), beside the floor's.
    benchmark::RegisterBenchmark("OpenToPlay/medium_game_after_yes_8160x6120", OpenToPlay)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("OpenToPlay/medium_game_after_yes_8160x6120/floor",
                                 OpenToPlayFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A game built in the program's windows on Qt's offscreen platform, as the player builds it:
// the picture file opened into the picture window, the game started at the medium level with
// "Перезапуск игры", and the board fitted to the window and painted. Prints the peak resident
// memory of the whole process and its floor, the bytes of the picture plus those of every piece
// bitmap, and the peak of the build less the resident memory of the windows before the picture.
//   peak_memory_probe PICTURE          the picture at full size
//   peak_memory_probe PICTURE WxH      opened with "Новая игра..." on a screen whose room for
//                                      the game is W x H, the offer to reduce it answered "Да"
//   peak_memory_probe PICTURE rows=N   the picture at full size, cut in N rows, a chosen size
// It also prints the peak of the opening on its own and what is resident after the opening and
// after the build, less the resident memory of the windows before the picture.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProbeSupport.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "app/windows/PictureWindow.h"
#include "engine/Game.h"
#include "engine/SaveLoad.h"
#include "platform/pictures/PictureLoader.h"

namespace {

using probe::settle;
using probe::statusBytes;

long long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
}

// Starts the peak (VmHWM) afresh from the memory resident now.
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace

int main(int argc, char* argv[]) {
    int roomWidth = 0, roomHeight = 0, rows = 0;
    if (argc < 2 || argc > 3 ||
        (argc == 3 && std::sscanf(argv[2], "%dx%d", &roomWidth, &roomHeight) != 2 &&
         std::sscanf(argv[2], "rows=%d", &rows) != 1)) {
        std::fprintf(stderr, "usage: peak_memory_probe PICTURE [WxH | rows=N]\n");
        return 2;
    }
    const bool onScreen = roomWidth > 0;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const probe::OwnPlayerFolders playerFolders;
    initializeApplication();
    probe::ScriptedAnswers answers(true);
    platform::installDialogProvider(&answers);
    ProgramWindows windows;
    MainWindow& window = windows.main();
    window.show();
    settle();
    const long long before = peakResidentBytes();
    const long long windowsResident = statusBytes("VmRSS:");

    // What "Новая игра..." does with the file chosen, then "Перезапуск игры".
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    if (onScreen) {
        window.screenRoom = [&] { return platform::Size{roomWidth, roomHeight}; };
        window.runFileDialog = [&](QFileDialog&) { return QString::fromLocal8Bit(argv[1]); };
        window.onNewGame();
        if (!window.restartAction->isEnabled()) {
            std::fprintf(stderr, "the picture was not opened\n");
            return 1;
        }
    } else {
        pictureWindow->Imag.setPicture(platform::loadPicture(argv[1]));
        pictureWindow->refresh();
        ClearBoard(Game);
    }
    settle();
    const double openMs = double(clock.nsecsElapsed()) / 1e6;
    const long long openPeak = statusBytes("VmHWM:");
    const long long openResident = statusBytes("VmRSS:");
    resetPeak();
    Game.Level = 1;
    Game.ChosenRows = rows;
    clock.restart();
    // As the player starts it: the board fitted to the window, its pieces drawn reduced.
    window.onRestartGame();
    const double buildMs = double(clock.nsecsElapsed()) / 1e6;
    settle();
    const long long buildPeak = statusBytes("VmHWM:");
    const long long builtResident = statusBytes("VmRSS:");
    if (Game.Count == 0 || !Game.Pieces[1][1]->visible()) {
        std::fprintf(stderr, "no game was built\n");
        return 1;
    }

    const platform::Bitmap& picture = pictureWindow->Imag.picture();
    long long floor = 4LL * picture.width() * picture.height();
    for (int row = 1; row <= Game.Rows; ++row)
        for (int col = 1; col <= Game.Cols; ++col) {
            const platform::Bitmap& piece = Game.Pieces[row][col]->picture();
            floor += 4LL * piece.width() * piece.height();
        }
    std::printf("peak_bytes %lld\nfloor_bytes %lld\nwindows_bytes %lld\npieces %d\n",
                peakResidentBytes(), floor, before, Game.Count);
    // The peak of the build less the windows' own memory, the picture's being included.
    std::printf("build_peak_bytes %lld\n", buildPeak - windowsResident);
    // Wall-clock times, for the record: the benchmarks time the work beside its floors.
    std::printf("open_ms %.1f\nbuild_ms %.1f\n", openMs, buildMs);
    // With PUZZLE_PROBE_SAVE naming a file, the game is saved there and the file's size told.
    if (const char* saved = std::getenv("PUZZLE_PROBE_SAVE")) {
        SaveGame(Game, saved);
        std::printf("pzl_bytes %lld\n",
                    static_cast<long long>(std::filesystem::file_size(SavedGameName(saved))));
    }
    std::printf(
        "picture %dx%d\nwindows_resident_bytes %lld\nopen_peak_bytes %lld\n"
        "opened_resident_bytes %lld\nbuilt_resident_bytes %lld\n",
        picture.width(), picture.height(), windowsResident, openPeak - windowsResident,
        openResident - windowsResident, builtResident - windowsResident);
    return 0;
}

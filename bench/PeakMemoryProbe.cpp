// The largest game built in the program's windows on Qt's offscreen platform, as the player
// builds it: the picture file opened into the picture window, the game started at the medium
// level as "Перезапуск игры" starts it, and the board painted. Prints the peak resident memory
// of the whole process and its floor, the bytes of the picture plus those of every piece bitmap.
#include <sys/resource.h>

#include <QApplication>
#include <cstdio>

#include "app/MainWindow.h"
#include "app/PictureWindow.h"
#include "app/ProgramWindows.h"
#include "engine/Game.h"
#include "engine/StartGame.h"
#include "platform/PictureLoader.h"

namespace {

void settle() {
    for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
}

long long peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024LL;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: peak_memory_probe PICTURE\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    InitializeApplication();
    ProgramWindows windows;
    windows.main().show();
    settle();
    const long long before = peakResidentBytes();

    // What "Новая игра..." does with the file chosen, then "Перезапуск игры".
    pictureWindow->Imag.setPicture(platform::loadPicture(argv[1]));
    pictureWindow->refresh();
    ClearBoard(Game);
    Game.Level = 1;
    try {
        windows.main().SetMenuState(kMenuPlaying);
        StartGame(Game);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    settle();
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
    return 0;
}

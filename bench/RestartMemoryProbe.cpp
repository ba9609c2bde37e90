// Restarts of one picture in the program's windows on Qt's offscreen platform, as the player
// does them: the picture opened with "Новая игра..." (kept at full size when the game offers to
// reduce it), then "Перезапуск игры" again and again at the medium level, the board painted
// after each. Prints the resident memory after the first restart and after the last, and the
// bytes of one piece, the unit the growth is told in.
#include <QApplication>
#include <QFileDialog>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProbeSupport.h"
#include "app/ProgramWindows.h"
#include "app/windows/MainWindow.h"
#include "engine/Game.h"

namespace {

using probe::settle;

long long residentBytes() {
    return probe::statusBytes("VmRSS:");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: restart_memory_probe PICTURE [RESTARTS]\n");
        return 2;
    }
    const int restarts = argc == 3 ? std::atoi(argv[2]) : 50;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const probe::OwnPlayerFolders playerFolders;
    initializeApplication();
    // The picture kept as it is: the offer to reduce it answered "Нет".
    probe::ScriptedAnswers answers(false);
    platform::installDialogProvider(&answers);
    ProgramWindows windows;
    MainWindow& window = windows.main();
    window.show();
    settle();

    window.runFileDialog = [&](QFileDialog&) { return QString::fromLocal8Bit(argv[1]); };
    window.onNewGame();
    if (!window.restartAction->isEnabled()) {
        std::fprintf(stderr, "the picture was not opened\n");
        return 1;
    }
    Game.Level = 1;
    long long first = 0;
    for (int k = 1; k <= restarts; ++k) {
        window.onRestartGame();
        settle();
        if (Game.Count == 0 || !Game.Pieces[1][1]->visible()) {
            std::fprintf(stderr, "no game was built\n");
            return 1;
        }
        if (k == 1) first = residentBytes();
    }
    const platform::Bitmap& piece = Game.Pieces[1][1]->picture();
    std::printf("restarts %d\nrss_first_bytes %lld\nrss_last_bytes %lld\npiece_bytes %lld\n",
                restarts, first, residentBytes(), 4LL * piece.width() * piece.height());
    return 0;
}

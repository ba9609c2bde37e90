#include "engine/StartGame.h"

#include <utility>

#include "engine/BoardStream.h"
#include "engine/Cutting.h"
#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "engine/Random.h"

namespace {

// Easy: random pairs exchange the places the pieces already have; nothing places them first.
void ExchangePlaces(TGame& game) {
    const int n = Random(game.Count);
    for (int k = 0; k < n; ++k) {
        const int a = Random(game.Count) + 1;
        const int b = Random(game.Count) + 1;
        platform::ImageControl& pieceA = PieceOf(game, a);
        platform::ImageControl& pieceB = PieceOf(game, b);
        const int left = pieceA.left();
        pieceA.setLeft(pieceB.left());
        pieceB.setLeft(left);
        const int top = pieceA.top();
        pieceA.setTop(pieceB.top());
        pieceB.setTop(top);
    }
}

// Medium: every piece's top-left corner somewhere over the picture's rectangle.
void ScatterPieces(TGame& game) {
    for (int i = 1; i <= game.Count; ++i) {
        platform::ImageControl& piece = PieceOf(game, i);
        piece.setLeft(Random(game.PicWidth));
        piece.setTop(Random(game.PicHeight));
    }
}

// Hard: as no piece is linked yet, each turn turns one piece about itself.
void TurnPieces(TGame& game) {
    const int n = Random(game.Count);
    for (int k = 0; k < n; ++k) {
        const int p = Random(game.Count) + 1;
        const int t = Random(4);
        for (int turn = 0; turn < t; ++turn) RotateGroup(game, p);
    }
}

void Shuffle(TGame& game) {
    switch (game.Level) {
        case 0:
            ExchangePlaces(game);
            break;
        case 1:
            ScatterPieces(game);
            break;
        case 2:
            ScatterPieces(game);
            TurnPieces(game);
            break;
        default:
            break;
    }
}

}  // namespace

void StartGame(TGame& game) {
    const platform::ImageControl& picture = game.Host->pictureImage();
    // Refuses a picture that cannot be cut while the game in play is still untouched.
    PlanCut(game.Level, game.ChosenRows, picture.width(), picture.height());

    Engine.PassedThrough.fill(false);
    Engine.Busy = true;
    try {
        game.Host->setProgressPosition(0);
        game.Host->showProgress();
        ClearBoard(game);
        game.PicHeight = picture.height();
        game.PicWidth = picture.width();
        game.Stopped = false;
        game.Elapsed = 0;
        CutPieces(game);
        Shuffle(game);
        WriteBoard(game, "", true);
        ReadBoard(game, "", true);
    } catch (...) {
        // Whatever was half built is discarded; the player can load a picture or try again.
        Engine.Busy = false;
        game.Host->hideProgress();
        ClearBoard(game);
        game.Host->SetMenuState(kMenuIdle);
        throw;
    }
    Engine.Busy = false;
    game.Host->hideProgress();
    game.Host->setClockEnabled(true);
}

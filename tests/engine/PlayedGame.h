#pragma once

// A real game in play for the fault tests, and everything of it a player could tell, to show
// that a failed command changed nothing.

#include <array>
#include <ostream>
#include <tuple>
#include <vector>

#include "engine/Game.h"
#include "engine/Groups.h"
#include "engine/StartGame.h"
#include "support/EngineFixture.h"

namespace testing_support {

struct GameView {
    int Rows, Cols, Count, Elapsed, PicWidth, PicHeight;
    bool Stopped;
    std::vector<int> Rotation;
    std::vector<int> Links;
    // Each piece image: place, size, tag, visible, transparent, picture.
    std::vector<std::tuple<int, int, int, int, int, bool, bool, platform::Bitmap>> pieces;
    platform::Bitmap picture;
    bool clock;
    MenuState menu;
    friend bool operator==(const GameView&, const GameView&) = default;
};

inline void PrintTo(const GameView& view, std::ostream* out) {
    *out << view.Rows << " x " << view.Cols << " pieces, " << view.Elapsed << " s, "
         << (view.Stopped ? "stopped" : "running") << ", clock " << (view.clock ? "on" : "off");
}

inline GameView viewOf(const TGame& game, const RecordingHost& host) {
    GameView view{game.Rows,
                  game.Cols,
                  game.Count,
                  game.Elapsed,
                  game.PicWidth,
                  game.PicHeight,
                  game.Stopped,
                  {},
                  {},
                  {},
                  host.picture.picture(),
                  host.clockEnabled,
                  host.menu};
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            view.Rotation.push_back(game.Rotation[row][col]);
            const platform::ImageControl& p = *game.Pieces[row][col];
            view.pieces.emplace_back(p.left(), p.top(), p.width(), p.height(), p.tag(), p.visible(),
                                     p.transparent(), p.picture());
        }
    }
    for (const auto& row : game.Links) view.Links.insert(view.Links.end(), row.begin(), row.end());
    return view;
}

// The fixture's game, started at the easy level on a small picture and played a little: two
// pairs of pieces joined, 75 seconds on the clock, the menu of a game in play.
class PlayedGame : public EngineFixture {
protected:
    PlayedGame() {
        Game.Level = 0;
        setPicture(CoordinatePicture(36, 24));
        StartGame(Game);
        SetLink(Game, 1, 2, 1);
        SetLink(Game, 5, 6, 1);
        Game.Elapsed = 75;
        host.SetMenuState(kMenuPlaying);
    }

    GameView view() const { return viewOf(Game, host); }
};

}  // namespace testing_support

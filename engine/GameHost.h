#pragma once

#include "platform/forms/ImageControl.h"

// The six game commands of the main menu, in the order of SetMenuState's parameters.
struct MenuState {
    bool New = false;
    bool Restart = false;
    bool Stop = false;
    bool Open = false;
    bool Save = false;
    bool Settings = false;
    friend bool operator==(const MenuState&, const MenuState&) = default;
};

inline constexpr MenuState kMenuAtStartUp{true, false, false, true, false, true};
inline constexpr MenuState kMenuIdle{true, true, false, true, false, true};
inline constexpr MenuState kMenuPlaying{true, true, true, true, true, true};
inline constexpr MenuState kMenuAfterLoad{true, false, true, true, true, true};

// What the engine needs of the windows. The main window implements it; tests implement it
// with a recorder.
class GameHost {
public:
    virtual ~GameHost() = default;

    virtual void setClockEnabled(bool enabled) = 0;  // starts or stops the play clock
    virtual void SetMenuState(const MenuState& state) = 0;
    virtual void repaintBoard() = 0;  // the main window repaints at once

    // The progress window and its bar.
    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    virtual void setProgressMax(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;

    // The picture window's image, whose picture is the source picture of the game.
    virtual platform::ImageControl& pictureImage() = 0;

    // The player has changed the game in play: a drop moved a piece, a group turned or a piece
    // was detached. The windows keep the game for the next start; nothing else needs to know.
    virtual void boardChanged() {}
};

#pragma once

#include "engine/GameHost.h"
#include "platform/forms/ImageControl.h"
#include "storage/BoardFile.h"

namespace testkit {

// The windows as the engine sees them, doing nothing and showing nothing: for a game built
// and played without windows and without watching what it asks of them.
class QuietHost : public GameHost {
public:
    void setClockEnabled(bool) override {}
    void SetMenuState(const MenuState&) override {}
    void repaintBoard() override {}
    void showProgress() override {}
    void hideProgress() override {}
    void setProgressMax(int) override {}
    void setProgressPosition(int) override {}
    platform::ImageControl& pictureImage() override { return picture; }

    // The picture window's image, whose picture is the source picture of a new game.
    platform::ImageControl picture{storage::kPictureImageName};
};

}  // namespace testkit

#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/Game.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Container.h"
#include "support/RecordingHost.h"
#include "support/ScopedVariable.h"
#include "testkit/TempDir.h"

namespace testing_support {

// A fresh global Game for every test: the engine reset, InitGame on a board of its own with a
// recording host, the program folder (and so result.txt) and the player's data folder (and so
// the records of chosen sizes) in a temporary folder, the generator seeded with 1.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Puts a picture into the picture window's image, which takes the picture's size.
    void setPicture(platform::Bitmap picture);
    // The piece image of a piece index, with the current Cols.
    platform::ImageControl& piece(int index);
    // Where a piece is, its left and top; and putting it there.
    platform::Point at(int index);
    void place(int index, platform::Point p);
    // The piece indices of the grid's pieces in stacking order, back to front.
    std::vector<int> stacking();
    // Brings the pieces to the front one after another, the last to the very front.
    void stackInOrder(const std::vector<int>& backToFront);

    testkit::TempDir folder;
    ScopedVariable dataHome{"XDG_DATA_HOME", folder.file("data")};
    platform::Container board;
    RecordingHost host;
};

// A picture in which every pixel has its own colour and none is white: the upper 12 bits hold x,
// the lower 12 bits y (both below 4095).
platform::Pixel CoordinateColour(int x, int y);
platform::Bitmap CoordinatePicture(int width, int height);

}  // namespace testing_support

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Cutting.h"
#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/StartGame.h"
#include "platform/forms/PlatformError.h"
#include "storage/BoardFile.h"
#include "support/EngineFixture.h"

namespace {

using platform::Point;
using testing_support::CoordinatePicture;

// The windows as the build sees them: records whether the game was busy and the clock off at
// every move of the progress bar, and can fail when cutting sets the bar's maximum.
class WatchingHost : public testing_support::RecordingHost {
public:
    void setProgressMax(int maximum) override {
        if (failCutting) throw platform::PlatformError("Нет памяти для деталей");
        RecordingHost::setProgressMax(maximum);
    }
    void setProgressPosition(int position) override {
        RecordingHost::setProgressPosition(position);
        busyAtProgress.push_back(Engine.Busy);
        clockAtProgress.push_back(clockEnabled);
    }

    bool failCutting = false;
    std::vector<bool> busyAtProgress;
    std::vector<bool> clockAtProgress;
};

class StartGameTest : public testing_support::EngineFixture {
protected:
    StartGameTest() {
        Game.Host = &watcher;
        usePicture(640, 480);
    }

    void usePicture(int width, int height) {
        watcher.picture.setAutoSize(true);
        watcher.picture.setPicture(CoordinatePicture(width, height));
    }

    Point at(int index) { return {piece(index).left(), piece(index).top()}; }
    int rotation(int index) {
        const Point cell = IndexToCell(Game, index);
        return Game.Rotation[cell.y][cell.x];
    }

    WatchingHost watcher;
};

// One seeded game of each level, its places and turns pinned as numbers, as a card game pins
// one seeded deal: a change to the shuffle, to the draws of the cutting before it or to the
// generator shows here.

TEST_F(StartGameTest, EasyOnlyExchangesThePlacesThePiecesHave) {
    // The first easy game after start-up leaves every piece at the top-left corner.
    Game.Level = 0;
    StartGame(Game);
    ASSERT_EQ(Game.Count, 12);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(at(i), (Point{0, 0})) << i;

    // A later one deals the pieces over the places they had, exchanged in random pairs: piece i
    // had place (1000 + i, 2000 + i) and takes the one that piece tookFrom[i] had.
    for (int i = 1; i <= 12; ++i) place(i, {1000 + i, 2000 + i});
    RandSeed(6);
    StartGame(Game);
    const int tookFrom[13] = {0, 1, 12, 5, 2, 3, 6, 4, 8, 10, 9, 11, 7};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(at(i), (Point{1000 + tookFrom[i], 2000 + tookFrom[i]})) << i;
        EXPECT_EQ(rotation(i), 1) << i;
    }
}

TEST_F(StartGameTest, MediumScattersOverThePicture) {
    Game.Level = 1;
    RandSeed(11);
    StartGame(Game);
    ASSERT_EQ(Game.Count, 48);

    // Every top-left corner over the 640 x 480 picture, every piece upright.
    const Point places[49] = {
        {},         {204, 51},  {363, 100}, {421, 412}, {368, 341}, {203, 122}, {139, 348},
        {540, 438}, {193, 420}, {280, 387}, {58, 78},   {192, 168}, {54, 78},   {219, 68},
        {453, 35},  {623, 207}, {400, 251}, {172, 146}, {420, 443}, {401, 361}, {528, 146},
        {341, 334}, {583, 374}, {265, 220}, {183, 310}, {332, 427}, {590, 83},  {463, 452},
        {316, 404}, {318, 73},  {415, 267}, {286, 387}, {352, 354}, {621, 154}, {596, 437},
        {538, 206}, {81, 457},  {356, 198}, {234, 356}, {583, 144}, {200, 120}, {595, 197},
        {152, 89},  {269, 322}, {614, 235}, {381, 311}, {596, 76},  {344, 436}, {145, 38}};
    for (int i = 1; i <= 48; ++i) {
        EXPECT_EQ(at(i), places[i]) << i;
        EXPECT_LT(at(i).x, 640);
        EXPECT_LT(at(i).y, 480);
        EXPECT_EQ(rotation(i), 1) << i;
    }
}

TEST_F(StartGameTest, HardScattersThenTurnsPiecesAboutThemselves) {
    Game.Level = 2;
    RandSeed(13);
    StartGame(Game);
    ASSERT_EQ(Game.Count, 48);

    // Scattered as at the medium level, then some pieces turned a quarter (2), a half (3) or
    // three quarters (4) about themselves: a turn leaves a piece where it is.
    const Point places[49] = {
        {},         {52, 469},  {172, 364}, {416, 14},  {349, 284}, {445, 279}, {616, 398},
        {177, 353}, {149, 436}, {541, 376}, {143, 190}, {440, 159}, {98, 209},  {130, 124},
        {43, 439},  {479, 100}, {115, 150}, {79, 100},  {143, 260}, {178, 172}, {21, 430},
        {162, 298}, {428, 27},  {486, 223}, {144, 85},  {391, 363}, {583, 475}, {346, 474},
        {239, 153}, {8, 466},   {530, 359}, {522, 10},  {51, 38},   {109, 195}, {536, 398},
        {361, 411}, {223, 2},   {92, 109},  {63, 256},  {358, 112}, {454, 237}, {608, 297},
        {478, 108}, {238, 21},  {485, 334}, {45, 174},  {397, 282}, {461, 349}, {26, 417}};
    const int rotations[49] = {0, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                               1, 1, 1, 1, 1, 2, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 2,
                               3, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 4, 1, 1, 2};
    for (int i = 1; i <= 48; ++i) {
        EXPECT_EQ(at(i), places[i]) << i;
        EXPECT_EQ(rotation(i), rotations[i]) << i;
    }
}

TEST_F(StartGameTest, TheBarFillsToHalfWhileCuttingAndToFullWhileWriting) {
    // 180 x 90 at the easy level: 3 rows of 6 cells of 30 pixels.
    usePicture(180, 90);
    Game.Level = 0;
    StartGame(Game);
    ASSERT_EQ(Game.Count, 18);
    std::vector<int> expected{0};
    for (int i = 1; i <= 18; ++i) expected.push_back(i / 2);
    for (int i = 1; i <= 18; ++i) expected.push_back((i + 18) / 2);
    EXPECT_EQ(watcher.progressPositions, expected);
    EXPECT_EQ(watcher.progressMax, 18);
    // Busy and the clock off throughout the build.
    EXPECT_EQ(watcher.busyAtProgress, std::vector<bool>(expected.size(), true));
    EXPECT_EQ(watcher.clockAtProgress, std::vector<bool>(expected.size(), false));
}

// The pieces of a large game go through the snapshot in blocks of whole huge pages, which are
// mapped on their own (platform/system/LargeMemory.h) and carried by the stream; under the
// sanitizers the same blocks come from the heap, where every byte is in their sight.
TEST_F(StartGameTest, ALargeGameComesThroughItsSnapshotPixelForPixel) {
    // 3 rows of 6 cells of 515 pixels: 18 pieces of 692 x 692 pixels.
    usePicture(3090, 1545);
    Game.Level = 0;
    Game.PicWidth = 3090;
    Game.PicHeight = 1545;
    RandSeed(3);
    CutPieces(Game);
    ASSERT_EQ(Game.Count, 18);
    ASSERT_EQ(piece(1).height(), 692);
    std::vector<platform::Bitmap> cut;
    for (int i = 1; i <= 18; ++i) cut.push_back(piece(i).picture());

    // The same draws cut the same pieces, which then only exchange their places.
    RandSeed(3);
    StartGame(Game);
    ASSERT_EQ(Game.Count, 18);
    for (int i = 1; i <= 18; ++i) EXPECT_TRUE(piece(i).picture() == cut[std::size_t(i) - 1]) << i;
}

TEST_F(StartGameTest, ANewGameReplacesTheOldOne) {
    Game.Level = 1;
    StartGame(Game);
    // The old game in play: joined pieces, time, turns, a pass-through.
    SetLink(Game, 1, 2, 1);
    RotateGroup(Game, 5);
    Game.Elapsed = 77;
    Engine.PassedThrough[3] = true;
    const MenuState menu = kMenuPlaying;
    watcher.SetMenuState(menu);

    Game.Level = 0;
    StartGame(Game);
    EXPECT_FALSE(Engine.Busy);
    EXPECT_FALSE(watcher.progressShown);
    EXPECT_TRUE(watcher.clockEnabled);
    EXPECT_EQ(watcher.menu, menu);  // the menu is the caller's
    EXPECT_FALSE(Game.Stopped);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_EQ(Game.PicWidth, 640);
    EXPECT_EQ(Game.PicHeight, 480);
    for (const auto& row : Game.Links)
        EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::none_of(Engine.PassedThrough.begin(), Engine.PassedThrough.end(),
                             [](bool b) { return b; }));
    // Exactly the 3 x 4 pieces are shown, each tagged with its index, upright.
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col) {
            const bool inGrid = row <= 3 && col <= 4;
            EXPECT_EQ(Game.Pieces[row][col]->visible(), inGrid) << row << "," << col;
            if (inGrid) {
                EXPECT_EQ(Game.Pieces[row][col]->tag(), col + (row - 1) * 4);
                EXPECT_EQ(Game.Rotation[row][col], 1);
            }
        }
}

TEST_F(StartGameTest, APictureThatCannotBeCutChangesNothing) {
    Game.Level = 1;
    StartGame(Game);
    SetLink(Game, 1, 2, 1);
    piece(7).setLeft(-33);
    Game.Elapsed = 42;
    watcher.SetMenuState(kMenuPlaying);
    const std::size_t progressCalls = watcher.progressPositions.size();
    std::vector<platform::Bitmap> pictures;
    for (int i = 1; i <= 48; ++i) pictures.push_back(piece(i).picture());

    usePicture(1281, 480);  // 17 columns of 80 pixels
    try {
        StartGame(Game);
        FAIL() << "no error";
    } catch (const platform::PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("столбцов деталей выходит 17"), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(Engine.Busy);
    EXPECT_FALSE(watcher.progressShown);
    EXPECT_EQ(watcher.progressPositions.size(), progressCalls);
    EXPECT_TRUE(watcher.clockEnabled);
    EXPECT_EQ(watcher.menu, kMenuPlaying);
    EXPECT_FALSE(Game.Stopped);
    EXPECT_EQ(Game.Elapsed, 42);
    EXPECT_EQ(Game.Links[2][1], 1);
    EXPECT_EQ(Game.Count, 48);
    EXPECT_EQ(Game.PicWidth, 640);
    EXPECT_EQ(piece(7).left(), -33);
    for (int i = 1; i <= 48; ++i) {
        EXPECT_TRUE(piece(i).visible()) << i;
        EXPECT_EQ(piece(i).picture(), pictures[i - 1]) << i;
    }
}

TEST_F(StartGameTest, ABuildThatFailsLeavesTheProgramIdle) {
    Game.Level = 1;
    StartGame(Game);
    watcher.SetMenuState(kMenuPlaying);

    watcher.failCutting = true;
    EXPECT_THROW(
        {
            try {
                StartGame(Game);
            } catch (const platform::PlatformError& e) {
                EXPECT_STREQ(e.what(), "Нет памяти для деталей");
                throw;
            }
        },
        platform::PlatformError);
    EXPECT_FALSE(Engine.Busy);
    EXPECT_FALSE(watcher.progressShown);
    EXPECT_FALSE(watcher.clockEnabled);
    EXPECT_TRUE(Game.Stopped);
    EXPECT_EQ(watcher.menu, kMenuIdle);
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col)
            EXPECT_FALSE(Game.Pieces[row][col]->visible()) << row << "," << col;
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/StartGame.h"
#include "platform/PlatformError.h"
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
        busyAtProgress.push_back(Busy);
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
        const Point cell = IndexToCell(index);
        return Game.Rotation[cell.y][cell.x];
    }

    // Cutting draws four numbers per piece; the shuffle's draws follow them.
    static void skipCutting(int count) {
        for (int k = 0; k < 4 * count; ++k) Random(2);
    }

    WatchingHost watcher;
};

TEST_F(StartGameTest, EasyOnlyExchangesThePlacesThePiecesHave) {
    // The first easy game after start-up leaves every piece at the top-left corner.
    Game.Level = 0;
    StartGame(Game);
    ASSERT_EQ(Game.Count, 12);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(at(i), (Point{0, 0})) << i;

    // A later one deals the pieces over the places they had, exchanged in random pairs.
    std::vector<Point> places(13);
    for (int i = 1; i <= 12; ++i) {
        places[i] = {1000 + i, 2000 + i};
        piece(i).setLeft(places[i].x);
        piece(i).setTop(places[i].y);
    }
    RandSeed(6);
    StartGame(Game);

    RandSeed(6);
    skipCutting(12);
    const int n = Random(12);
    for (int k = 0; k < n; ++k) {
        const int a = Random(12) + 1;
        const int b = Random(12) + 1;
        std::swap(places[a], places[b]);
    }
    bool moved = false;
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(at(i), places[i]) << i;
        EXPECT_EQ(rotation(i), 1) << i;
        moved |= places[i] != Point{1000 + i, 2000 + i};
    }
    EXPECT_TRUE(moved) << "the seed exchanged nothing";
}

TEST_F(StartGameTest, MediumScattersOverThePicture) {
    Game.Level = 1;
    RandSeed(11);
    StartGame(Game);
    ASSERT_EQ(Game.Count, 48);

    RandSeed(11);
    skipCutting(48);
    for (int i = 1; i <= 48; ++i) {
        const int left = Random(640);
        const int top = Random(480);
        EXPECT_EQ(at(i), (Point{left, top})) << i;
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

    RandSeed(13);
    skipCutting(48);
    std::vector<Point> places(49);
    for (int i = 1; i <= 48; ++i) {
        places[i].x = Random(640);
        places[i].y = Random(480);
    }
    std::vector<int> turns(49, 0);
    const int n = Random(48);
    for (int k = 0; k < n; ++k) {
        const int p = Random(48) + 1;
        turns[p] += Random(4);
    }
    int turned = 0;
    for (int i = 1; i <= 48; ++i) {
        EXPECT_EQ(at(i), places[i]) << i;
        EXPECT_EQ(rotation(i), turns[i] % 4 + 1) << i;
        EXPECT_GE(rotation(i), 1);
        EXPECT_LE(rotation(i), 4);
        turned += rotation(i) != 1;
    }
    EXPECT_GT(turned, 0) << "the seed turned nothing";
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

TEST_F(StartGameTest, ANewGameReplacesTheOldOne) {
    Game.Level = 1;
    StartGame(Game);
    // The old game in play: joined pieces, time, turns, a pass-through.
    SetLink(Game, 1, 2, 1);
    RotateGroup(Game, 5);
    Game.Elapsed = 77;
    PassedThrough[3] = true;
    const MenuState menu = kMenuPlaying;
    watcher.SetMenuState(menu);

    Game.Level = 0;
    StartGame(Game);
    EXPECT_FALSE(Busy);
    EXPECT_FALSE(watcher.progressShown);
    EXPECT_TRUE(watcher.clockEnabled);
    EXPECT_EQ(watcher.menu, menu);  // the menu is the caller's
    EXPECT_FALSE(Game.Stopped);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_EQ(Game.PicWidth, 640);
    EXPECT_EQ(Game.PicHeight, 480);
    for (const auto& row : Game.Links)
        EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](int v) { return v == 0; }));
    EXPECT_TRUE(std::none_of(PassedThrough.begin(), PassedThrough.end(), [](bool b) { return b; }));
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
    EXPECT_FALSE(Busy);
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
    EXPECT_FALSE(Busy);
    EXPECT_FALSE(watcher.progressShown);
    EXPECT_FALSE(watcher.clockEnabled);
    EXPECT_TRUE(Game.Stopped);
    EXPECT_EQ(watcher.menu, kMenuIdle);
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col)
            EXPECT_FALSE(Game.Pieces[row][col]->visible()) << row << "," << col;
}

}  // namespace

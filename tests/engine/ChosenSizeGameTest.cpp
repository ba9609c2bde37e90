#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Groups.h"
#include "engine/PieceMouse.h"
#include "engine/SaveLoad.h"
#include "engine/StartGame.h"
#include "storage/SizeRecords.h"
#include "support/EngineFixture.h"

namespace {

using platform::MouseButton;
using platform::Point;
using testing_support::CoordinatePicture;

constexpr platform::ShiftState kLeftHeld{.left = true};

// Games of a chosen size, played with the pieces' own mouse handlers as the board calls them.
class ChosenSizeGameTest : public testing_support::EngineFixture {
protected:
    ChosenSizeGameTest() { host.SetMenuState(kMenuPlaying); }

    void start(int level, int chosenRows, int width, int height) {
        setPicture(CoordinatePicture(width, height));
        Game.Level = level;
        Game.ChosenRows = chosenRows;
        StartGame(Game);
    }

    int rotation(int index) {
        const Point cell = IndexToCell(Game, index);
        return Game.Rotation[cell.y][cell.x];
    }

    // Presses the middle of the piece's body, which is picture, with `button`, and releases
    // it; with the left button the piece is first dragged so that its top left comes to `to`.
    void press(int index, MouseButton button, Point to = {}) {
        platform::ImageControl& p = piece(index);
        const int middle = p.width() / 2;
        PieceMouseDown(Game, p, button, {.left = button == MouseButton::Left}, middle, middle);
        if (button == MouseButton::Left)
            PieceMouseMove(Game, p, kLeftHeld, middle + to.x - p.left(), middle + to.y - p.top());
        PieceMouseUp(Game, p, button, {}, middle, middle);
    }

    // Turns each piece upright with the right button and drops it a little off its place
    // beside piece 1, which goes to (50, 50): every drop snaps it to a neighbour put before it.
    void solve() {
        const int s = Game.PicHeight / Game.Rows;
        for (int index = 1; index <= Game.Count; ++index) {
            for (int clicks = 0; rotation(index) != 1; ++clicks) {
                ASSERT_LT(clicks, 4) << index;
                press(index, MouseButton::Right);
            }
            const Point cell = IndexToCell(Game, index);
            const Point anchor = index == 1 ? Point{50, 50} : at(1);
            press(index, MouseButton::Left,
                  {anchor.x + (cell.x - 1) * s + 3, anchor.y + (cell.y - 1) * s - 2});
            if (index == Game.Count - 1) Game.Elapsed = 754;
        }
    }

    std::vector<std::uint8_t> resultsBytes() const {
        return testkit::readFile(folder.file("result.txt"));
    }

    testing_support::ScriptedDialogs dialogs;
};

// A hard game of 12 rows of 16, turned and scattered, put together piece by piece: the last
// drop ends it, and its time is the record of 12 rows at the hard level. The levels' table,
// result.txt, is not touched.
TEST_F(ChosenSizeGameTest, AWholeTwelveBySixteenGameEndsAndCountsForItsSize) {
    start(2, 12, 1376, 1032);
    ASSERT_EQ(Game.Rows, 12);
    ASSERT_EQ(Game.Cols, 16);
    int turned = 0;
    for (int index = 1; index <= Game.Count; ++index) turned += rotation(index) != 1;
    EXPECT_GT(turned, 0);
    const std::vector<std::uint8_t> results = resultsBytes();
    dialogs.answers = {"Игрок"};

    solve();

    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Игра завершена"});
    EXPECT_EQ(dialogs.inputCaptions, std::vector<std::string>{"Новый чемпион!"});
    EXPECT_TRUE(Game.Stopped);
    EXPECT_FALSE(host.clockEnabled);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_EQ(host.menu, kMenuIdle);
    for (int index = 2; index <= Game.Count; ++index) {
        const Point cell = IndexToCell(Game, index);
        EXPECT_EQ(at(index), (Point{at(1).x + (cell.x - 1) * 86, at(1).y + (cell.y - 1) * 86}))
            << index;
    }
    EXPECT_EQ(storage::loadSizeRecords().Records, (std::vector<SizeRecord>{{12, 2, 754, "Игрок"}}));
    EXPECT_EQ(resultsBytes(), results);
    EXPECT_EQ(Game.Results.Times, (std::array<int, 3>{86400, 86400, 86400}));
}

// A game saved at 16 rows of 16 loads as it was and saves again to the same bytes; finished,
// it counts for the record of its rows at the level set when it ends.
TEST_F(ChosenSizeGameTest, ASixteenBySixteenGameSavesLoadsAndSavesTheSameBytes) {
    start(2, 16, 1024, 1024);
    ASSERT_EQ(Game.Count, 256);
    SetLink(Game, 1, 2, 1);
    SetLink(Game, 2, 18, 1);
    press(200, MouseButton::Right);
    Game.Elapsed = 99;
    SaveGame(Game, folder.file("first.pzl"));
    const std::vector<std::uint8_t> first = testkit::readFile(folder.file("first.pzl"));

    Game.ChosenRows = 0;
    Game.Level = 0;
    ClearBoard(Game);
    LoadGame(Game, folder.file("first.pzl"));
    EXPECT_EQ(Game.Rows, 16);
    EXPECT_EQ(Game.Cols, 16);
    EXPECT_EQ(Game.Count, 256);
    EXPECT_EQ(Game.Elapsed, 99);
    SaveGame(Game, folder.file("second.pzl"));
    EXPECT_EQ(testkit::readFile(folder.file("second.pzl")), first);

    // The pieces joined at random are detached with Ctrl before the picture is put together.
    for (const int index : {2, 18}) {
        platform::ImageControl& p = piece(index);
        PieceMouseDown(Game, p, MouseButton::Left, {.ctrl = true, .left = true}, p.width() / 2,
                       p.width() / 2);
        PieceMouseUp(Game, p, MouseButton::Left, {}, p.width() / 2, p.width() / 2);
    }
    dialogs.answers = {"Загрузивший"};
    solve();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Игра завершена"});
    EXPECT_EQ(storage::loadSizeRecords().Records,
              (std::vector<SizeRecord>{{16, 0, 754, "Загрузивший"}}));
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Groups.h"
#include "support/EngineFixture.h"

namespace {

using platform::Bitmap;
using platform::Pixel;
using testing_support::CoordinateColour;

// A board of `count` pieces in one row, each a square picture of `side` pixels with colours
// of its own, at (100 * i, 50).
class GroupsTest : public testing_support::EngineFixture {
protected:
    void layOut(int count, int side = 9) {
        Game.Rows = 1;
        Game.Cols = count;
        Game.Count = count;
        for (int i = 1; i <= count; ++i) {
            Bitmap b(side, side);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) b.setPixel(x, y, CoordinateColour(x + 100 * i, y));
            platform::ImageControl& p = piece(i);
            p.setPicture(std::move(b));
            p.setWidth(side);
            p.setHeight(side);
            p.setLeft(100 * i);
            p.setTop(50);
            p.setVisible(true);
            Game.Rotation[1][i] = 1;
        }
    }
};

TEST_F(GroupsTest, MovesOfLengthBelowTwoDoNothingAtAll) {
    struct Case {
        int dx, dy;
        bool moves;
    };
    const Case cases[] = {{1, 0, false}, {0, -1, false}, {0, 0, false},  {-1, 0, false},
                          {1, 1, true},  {2, 0, true},   {-1, -1, true}, {0, -2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << "," << c.dy);
        layOut(2);
        SetLink(Game, 1, 2, 1);
        stackInOrder({1, 2});
        MoveGroup(Game, 2, c.dx, c.dy, true);
        if (c.moves) {
            EXPECT_EQ(at(1), (platform::Point{100 + c.dx, 50 + c.dy}));
            EXPECT_EQ(at(2), (platform::Point{200 + c.dx, 50 + c.dy}));
            EXPECT_EQ(stacking(), (std::vector<int>{2, 1}));  // 2 raised first, then 1
        } else {
            MoveGroup(Game, 1, c.dx, c.dy, false);
            EXPECT_EQ(at(1), (platform::Point{100, 50}));
            EXPECT_EQ(at(2), (platform::Point{200, 50}));
            EXPECT_EQ(stacking(), (std::vector<int>{1, 2}));  // not even raised
        }
    }
}

TEST_F(GroupsTest, AGroupMovesDepthFirstAndStacksInThatOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> links;
        int start;
        std::vector<int> moved;  // in the order they come to the front
    };
    const Case cases[] = {
        // A chain A-B-C as pieces 1-3-2: C ends on top of B on top of A; 4 stays.
        {"chain from its end", {{1, 3}, {3, 2}}, 1, {1, 3, 2}},
        {"chain from its middle", {{1, 3}, {3, 2}}, 3, {3, 1, 2}},
        // Depth first: 2's neighbour 3 comes before 1's next neighbour 4.
        {"depth first", {{1, 2}, {1, 4}, {2, 3}}, 1, {1, 2, 3, 4}},
        {"a piece without links", {{2, 3}}, 1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(4);
        ClearLinks(Game);
        for (auto [a, b] : c.links) SetLink(Game, a, b, 1);
        stackInOrder({4, 3, 2, 1});
        MoveGroup(Game, c.start, 7, -5, true);

        std::vector<int> expectedOrder;
        for (int i : {4, 3, 2, 1})
            if (std::find(c.moved.begin(), c.moved.end(), i) == c.moved.end())
                expectedOrder.push_back(i);
        expectedOrder.insert(expectedOrder.end(), c.moved.begin(), c.moved.end());
        EXPECT_EQ(stacking(), expectedOrder);
        for (int i = 1; i <= 4; ++i) {
            const bool moved = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            EXPECT_EQ(at(i), (platform::Point{100 * i + (moved ? 7 : 0), moved ? 45 : 50})) << i;
        }
    }
}

TEST_F(GroupsTest, APieceImageTurnsAQuarterClockwise) {
    // On screen, A B over C D becomes C A over D B.
    layOut(1, 2);
    const Pixel A = 0x0000AA, B = 0x0000BB, C = 0x0000CC, D = 0x0000DD;
    Bitmap square(2, 2);
    square.setPixel(0, 0, A);
    square.setPixel(1, 0, B);
    square.setPixel(0, 1, C);
    square.setPixel(1, 1, D);
    piece(1).setPicture(square);
    RotatePieceImage(Game, 1);
    const Bitmap& turned = piece(1).picture();
    EXPECT_EQ(turned.pixel(0, 0), C);
    EXPECT_EQ(turned.pixel(1, 0), A);
    EXPECT_EQ(turned.pixel(0, 1), D);
    EXPECT_EQ(turned.pixel(1, 1), B);

    // In general pixel (x, y) moves to (H - 1 - y, x).
    layOut(1, 5);
    const Bitmap before = piece(1).picture();
    RotatePieceImage(Game, 1);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(piece(1).picture().pixel(4 - y, x), before.pixel(x, y)) << x << "," << y;
}

TEST_F(GroupsTest, RotationAdvancesByOneAndFourBecomesOne) {
    layOut(1, 3);
    for (auto [from, to] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 1}, {0, 1}}) {
        Game.Rotation[1][1] = from;
        RotatePieceImage(Game, 1);
        EXPECT_EQ(Game.Rotation[1][1], to) << from;
    }
}

TEST_F(GroupsTest, FourTurnsRestoreAPiece) {
    layOut(3, 9);
    const Bitmap original = piece(2).picture();
    const std::uint64_t version = piece(2).pictureVersion();
    for (int turn = 1; turn <= 4; ++turn) {
        RotateGroup(Game, 2);
        EXPECT_EQ(at(2), (platform::Point{200, 50})) << turn;
        EXPECT_EQ(Game.Rotation[1][2], turn % 4 + 1);
        EXPECT_EQ(piece(2).picture() == original, turn == 4) << turn;
    }
    EXPECT_GT(piece(2).pictureVersion(), version);  // the view redraws it
    // The pieces outside its group did not turn.
    EXPECT_EQ(Game.Rotation[1][1], 1);
    EXPECT_EQ(Game.Rotation[1][3], 1);
}

TEST_F(GroupsTest, TwoJoinedPiecesTurnAboutTheClickedOne) {
    // B lies d = 20 pixels right of A at the same Top.
    layOut(2, 20);
    piece(1).setLeft(100);
    piece(2).setLeft(120);
    SetLink(Game, 1, 2, 1);
    stackInOrder({2, 1});

    RotateGroup(Game, 1);  // about A: B goes d pixels below A, at A's Left
    EXPECT_EQ(at(1), (platform::Point{100, 50}));
    EXPECT_EQ(at(2), (platform::Point{100, 70}));
    EXPECT_EQ(Game.Rotation[1][1], 2);
    EXPECT_EQ(Game.Rotation[1][2], 2);
    EXPECT_EQ(stacking(), (std::vector<int>{1, 2}));  // B moved and raised; A kept its place

    layOut(2, 20);
    piece(1).setLeft(100);
    piece(2).setLeft(120);
    RotateGroup(Game, 2);  // about B: A goes d pixels above B, at B's Left
    EXPECT_EQ(at(2), (platform::Point{120, 50}));
    EXPECT_EQ(at(1), (platform::Point{120, 30}));
    EXPECT_EQ(Game.Rotation[1][1], 2);
    EXPECT_EQ(Game.Rotation[1][2], 2);
}

TEST_F(GroupsTest, AllJoinedOnlyWhenPieceOnesGroupHoldsEveryPiece) {
    layOut(4);
    EXPECT_FALSE(AllJoined(Game));
    SetLink(Game, 1, 2, 1);
    SetLink(Game, 3, 4, 1);
    EXPECT_FALSE(AllJoined(Game));  // two groups of two
    SetLink(Game, 2, 3, 1);
    EXPECT_TRUE(AllJoined(Game));
    EXPECT_EQ(Game.Links[3][2], 1);
    SetLink(Game, 3, 2, 0);  // detached both ways
    EXPECT_EQ(Game.Links[2][3], 0);
    EXPECT_FALSE(AllJoined(Game));
    layOut(1);
    EXPECT_TRUE(AllJoined(Game));
}

}  // namespace

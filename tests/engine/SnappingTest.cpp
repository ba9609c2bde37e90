#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Cutting.h"
#include "engine/Groups.h"
#include "engine/Snapping.h"
#include "engine/StartGame.h"
#include "storage/Champions.h"
#include "support/EngineFixture.h"

namespace {

using platform::Bitmap;
using platform::Point;

// A game of rows x cols pieces whose joined neighbours lie `step` apart: PicHeight is
// step x rows. Each piece is a plain square at a place of its own far from all others, upright.
// Snapping looks at places only, so the pictures need no shape.
class SnappingTest : public testing_support::EngineFixture {
protected:
    void layOut(int rows, int cols, int step = 100) {
        Game.Rows = rows;
        Game.Cols = cols;
        Game.Count = rows * cols;
        Game.PicHeight = step * rows;
        Game.Stopped = false;
        ClearLinks(Game);
        for (int i = 1; i <= Game.Count; ++i) {
            platform::ImageControl& p = piece(i);
            p.setPicture(Bitmap(step + 10, step + 10, 0x336699));
            p.setWidth(step + 10);
            p.setHeight(step + 10);
            p.setTag(i);
            p.setVisible(true);
            place(i, {1000 * i, 1000 * i});
            setRotation(i, 1);
        }
    }

    void setRotation(int index, int k) {
        const Point cell = IndexToCell(Game, index);
        Game.Rotation[cell.y][cell.x] = k;
    }
    static bool linked(int a, int b) { return Game.Links[a][b] == 1 && Game.Links[b][a] == 1; }
};

TEST_F(SnappingTest, APieceReleasedWithinTheSnappingDistanceOfItsPlaceSnaps) {
    // Piece 2 belongs 100 pixels right of piece 1, at (600, 500); it is released off by
    // (dx, dy). The bound is exclusive and the distance Manhattan.
    struct Case {
        const char* name;
        int dx, dy;
        int snapDistance;
        bool snaps;
    };
    const Case cases[] = {
        {"exact place", 0, 0, 20, true},
        {"one pixel right", 1, 0, 20, true},
        {"one pixel up", 0, -1, 20, true},
        {"snapping distance away", 20, 0, 20, false},
        {"one closer", 19, 0, 20, true},
        {"snapping distance away on a slant", -10, -10, 20, false},
        {"one closer on a slant", -10, -9, 20, true},
        {"the whole distance used both ways", 7, -12, 20, true},
        {"distance 1 takes the exact place only", 0, 0, 1, true},
        {"distance 1 and one pixel off", 1, 0, 1, false},
        {"largest distance", 60, -39, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(1, 2);
        Game.SnapDistance = c.snapDistance;
        place(1, {500, 500});
        place(2, {600 + c.dx, 500 + c.dy});
        board.bringToFront(piece(1));
        DropPiece(Game, 2);

        EXPECT_EQ(linked(1, 2), c.snaps);
        EXPECT_EQ(at(1), (Point{500, 500}));
        const bool inDeadZone = std::abs(c.dx) + std::abs(c.dy) < 2;
        if (c.snaps && !inDeadZone) {
            EXPECT_EQ(at(2), (Point{600, 500}));
        } else {
            // Not moved, and not even raised above piece 1.
            EXPECT_EQ(at(2), (Point{600 + c.dx, 500 + c.dy}));
            EXPECT_EQ(board.stackingOrder().back(), &piece(1));
        }
    }
}

TEST_F(SnappingTest, TurnedNeighboursSnapOnlyInTheDirectionTheirTurnRequires) {
    // Where the neighbour must lie on the board (1 above, 2 left, 3 below, 4 right), by the
    // Rotation of both pieces and the neighbour's place in the picture.
    const int required[5][5] = {
        {}, {0, 1, 2, 3, 4}, {0, 4, 1, 2, 3}, {0, 3, 4, 1, 2}, {0, 2, 3, 4, 1}};
    // Around the middle piece 5 of a 3 x 3 picture: its neighbour in each grid direction, and
    // the offset of each board direction.
    const int neighbour[5] = {0, 2, 4, 8, 6};
    const Point direction[5] = {{}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const int s = 100;
    const Point middle{5500, 500};

    for (int k = 1; k <= 4; ++k) {
        for (int gr = 1; gr <= 4; ++gr) {
            for (int sr = 1; sr <= 4; ++sr) {
                SCOPED_TRACE(testing::Message()
                             << "Rotation " << k << ", grid " << gr << ", board " << sr);
                layOut(3, 3, s);
                for (int i = 1; i <= 9; ++i) setRotation(i, k);
                const int j = neighbour[gr];
                // The neighbour lies 3 right and 4 down of the place that fits it exactly.
                place(5, middle);
                place(j, {middle.x + direction[sr].x * s + 3, middle.y + direction[sr].y * s + 4});
                DropPiece(Game, 5);

                const bool snaps = sr == required[k][gr];
                EXPECT_EQ(linked(5, j), snaps);
                EXPECT_EQ(at(5), snaps ? (Point{middle.x + 3, middle.y + 4}) : middle);
            }
        }
    }

    // Turned differently, a neighbour in the place its own turn asks for never snaps.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(testing::Message() << "Rotation " << k << " against " << k % 4 + 1);
        layOut(3, 3, s);
        setRotation(5, k);
        setRotation(6, k % 4 + 1);
        const Point d = direction[required[k % 4 + 1][4]];
        place(5, middle);
        place(6, {middle.x + d.x * s, middle.y + d.y * s});
        DropPiece(Game, 5);
        EXPECT_FALSE(linked(5, 6));
    }
}

TEST_F(SnappingTest, PiecesSideBySideSnapOnlyWhenNeighboursInThePicture) {
    // A picture of 2 rows of 3: 1 2 3 over 4 5 6.
    struct Case {
        const char* name;
        int released, other;
        Point otherAt;  // the released piece lies at (500, 500)
        bool snaps;
    };
    const Case cases[] = {
        {"true neighbours", 1, 2, {600, 500}, true},
        {"last of a row and first of the next", 3, 4, {600, 500}, false},
        {"first of a row and last of the one above", 4, 3, {400, 500}, false},
        {"two apart in a row", 1, 3, {600, 500}, false},
        {"diagonal", 1, 5, {600, 600}, false},
        {"diagonal, laid below", 1, 5, {500, 600}, false},
        {"below in the picture and on the board", 2, 5, {500, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(2, 3);
        place(c.released, {500, 500});
        place(c.other, c.otherAt);
        DropPiece(Game, c.released);
        EXPECT_EQ(linked(c.released, c.other), c.snaps);
    }
}

TEST_F(SnappingTest, GridRelationComparesColumnsAndRows) {
    layOut(2, 3);
    EXPECT_EQ(GridRelation(Game, 5, 2), kAbove);
    EXPECT_EQ(GridRelation(Game, 5, 4), kOnTheLeft);
    EXPECT_EQ(GridRelation(Game, 2, 5), kBelow);
    EXPECT_EQ(GridRelation(Game, 5, 6), kOnTheRight);
    EXPECT_EQ(GridRelation(Game, 3, 4), kNoRelation);
    EXPECT_EQ(GridRelation(Game, 4, 3), kNoRelation);
    EXPECT_EQ(GridRelation(Game, 1, 5), kNoRelation);
    EXPECT_EQ(GridRelation(Game, 1, 1), kNoRelation);
}

TEST_F(SnappingTest, WhenSeveralCornersMeetTheLaterTestDecides) {
    // With a step of 10 below a SnapDistance of 20 the other square can meet several corners
    // of the released one at once; the tests run above, left, below, right and the last that
    // holds decides. The released square's corners: P1 (0, 10), P2 (10, 0).
    Game.SnapDistance = 20;
    const Point p1{0, 10}, p2{10, 0};
    struct Case {
        const char* name;
        Point q1;  // the other square's upper left corner
        int relation;
    };
    const Case cases[] = {
        {"above only", {0, -10}, kAbove},     {"above and left", {-5, -5}, kOnTheLeft},
        {"left and below", {-10, 5}, kBelow}, {"below and right", {5, 5}, kOnTheRight},
        {"all four", {0, 0}, kOnTheRight},    {"none", {100, 100}, kNoRelation},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenRelation(Game, p1, p2, c.q1, {c.q1.x + 10, c.q1.y + 10}), c.relation)
            << c.name;
}

TEST_F(SnappingTest, TwoNeighboursAtOnceAreBothJoinedAndTheHigherIndexPlacesTheGroup) {
    // 1 2 over 3 4. Piece 2 is released between 1 (to its left) and 4 (below), which do not
    // agree on its place.
    layOut(2, 2);
    place(1, {500, 500});
    place(4, {622, 604});
    place(2, {615, 500});
    DropPiece(Game, 2);

    EXPECT_TRUE(linked(2, 1));
    EXPECT_TRUE(linked(2, 4));
    EXPECT_FALSE(linked(1, 4));
    // Snapped against 1 first, which takes 2 out of the reach of 4; but 4 is tested against
    // the corners 2 had when it was released, and the group of 2 and 1 moves into place.
    EXPECT_EQ(at(2), (Point{622, 504}));
    EXPECT_EQ(at(1), (Point{522, 504}));
    EXPECT_EQ(at(4), (Point{622, 604}));
    EXPECT_EQ(at(3), (Point{3000, 3000}));
}

TEST_F(SnappingTest, AMissingLinkInsideAGroupIsMadeAndTheWholeGroupShifts) {
    // 1 2 over 3 4, joined 1-2, 2-4, 4-3: 3 belongs under 1 but is joined to it only through
    // the others. Released 5 right and 7 down of its place under 1, the whole group, 1 too,
    // moves by the offset.
    layOut(2, 2);
    SetLink(Game, 1, 2, 1);
    SetLink(Game, 2, 4, 1);
    SetLink(Game, 4, 3, 1);
    place(1, {500, 500});
    place(2, {600, 500});
    place(4, {605, 607});
    place(3, {505, 607});
    DropPiece(Game, 3);

    EXPECT_TRUE(linked(1, 3));
    EXPECT_EQ(at(1), (Point{495, 493}));
    EXPECT_EQ(at(2), (Point{595, 493}));
    EXPECT_EQ(at(3), (Point{500, 600}));
    EXPECT_EQ(at(4), (Point{600, 600}));
}

TEST_F(SnappingTest, APictureFiveHundredPixelsHighInThreeRowsOverlapsByOnePixel) {
    // Cells of 167 pixels (500 / 3 rounded), a step of 166 (500 div 3).
    setPicture(testing_support::CoordinatePicture(501, 500));
    Game.Level = 0;
    StartGame(Game);
    ASSERT_EQ(Game.Rows, 3);
    ASSERT_EQ(Game.Cols, 3);
    const CutPlan plan = PlanCut(0, 0, 501, 500);
    ASSERT_EQ(plan.BodyEnd - plan.Margin, 167);

    place(1, {100, 100});
    place(2, {100 + 166 + 4, 100 - 3});
    DropPiece(Game, 2);
    place(4, {100 + 2, 100 + 166 + 5});
    DropPiece(Game, 4);
    ASSERT_TRUE(linked(1, 2));
    ASSERT_TRUE(linked(1, 4));
    EXPECT_EQ(at(2), (Point{266, 100}));
    EXPECT_EQ(at(4), (Point{100, 266}));

    // The last body column of piece 1 and the first of piece 2 fall on one board column; the
    // column after it is margin in piece 1. Likewise for the rows of pieces 1 and 4.
    const int y = plan.Margin + 2;
    const int joint = at(1).x + plan.BodyEnd - 1;
    EXPECT_EQ(at(2).x + plan.Margin, joint);
    EXPECT_NE(piece(1).picture().pixel(plan.BodyEnd - 1, y), platform::kWhite);
    EXPECT_EQ(piece(1).picture().pixel(plan.BodyEnd, y), platform::kWhite);
    EXPECT_NE(piece(2).picture().pixel(plan.Margin, y), platform::kWhite);
    EXPECT_EQ(at(4).y + plan.Margin, at(1).y + plan.BodyEnd - 1);
    EXPECT_NE(piece(1).picture().pixel(y, plan.BodyEnd - 1), platform::kWhite);
    EXPECT_EQ(piece(1).picture().pixel(y, plan.BodyEnd), platform::kWhite);
    EXPECT_NE(piece(4).picture().pixel(y, plan.Margin), platform::kWhite);
}

TEST_F(SnappingTest, ABoardWithoutRowsSnapsNothingAndEndsNothing) {
    layOut(1, 2);
    SetLink(Game, 1, 2, 1);
    Game.Rows = 0;
    place(1, {500, 500});
    place(2, {605, 505});
    DropPiece(Game, 2);
    EXPECT_EQ(at(2), (Point{605, 505}));
    EXPECT_FALSE(Game.Stopped);
}

// The end of a game. The player's dialogs are answered by a script that also notes what the
// clock and the game showed when each box opened.
class GameEndTest : public SnappingTest {
protected:
    struct WatchingDialogs : testing_support::ScriptedDialogs {
        explicit WatchingDialogs(const testing_support::RecordingHost& watched) : host(watched) {}
        void showMessage(const std::string& text) override {
            clockAtMessage = host.clockEnabled;
            stoppedAtMessage = Game.Stopped;
            ScriptedDialogs::showMessage(text);
        }
        std::string inputBox(const std::string& caption, const std::string& prompt,
                             const std::string& value) override {
            messagesBeforeInput = messages.size();
            return ScriptedDialogs::inputBox(caption, prompt, value);
        }
        const testing_support::RecordingHost& host;
        bool clockAtMessage = true;
        bool stoppedAtMessage = false;
        std::size_t messagesBeforeInput = 0;
    };

    GameEndTest() {
        // Three joined pieces lying apart, in play for 754 seconds with the clock running: three
        // rows, as the easy level cuts, so the time counts for the levels' table.
        layOut(3, 1);
        SetLink(Game, 1, 2, 1);
        SetLink(Game, 2, 3, 1);
        Game.Elapsed = 754;
        Game.Level = 1;
        host.clockEnabled = true;
        host.menu = kMenuPlaying;
        dialogs.answers = {"Игрок"};
    }

    WatchingDialogs dialogs{host};
};

TEST_F(GameEndTest, TheLastDropEndsTheGameEvenWhenItSnapsNothing) {
    DropPiece(Game, 2);

    EXPECT_TRUE(Game.Stopped);
    EXPECT_FALSE(host.clockEnabled);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Игра завершена"});
    EXPECT_FALSE(dialogs.clockAtMessage);
    EXPECT_TRUE(dialogs.stoppedAtMessage);
    // The champion is asked after the message, with the time of the win.
    EXPECT_EQ(dialogs.inputCaptions, std::vector<std::string>{"Новый чемпион!"});
    EXPECT_EQ(dialogs.messagesBeforeInput, 1u);
    EXPECT_EQ(Game.Results.Times[1], 754);
    EXPECT_EQ(Game.Results.Names[1], " 00:12:34 Игрок");
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_EQ(host.menu, kMenuIdle);
}

TEST_F(GameEndTest, TheChampionIsAskedOnlyWhenTheTimeBeatsTheRecordOfTheLevelOfThatMoment) {
    struct Case {
        const char* name;
        int levelAtEnd;
        int record;
        bool asked;
    };
    const Case cases[] = {
        {"beats the record", 1, 755, true},
        {"equals the record", 1, 754, false},
        {"level changed during the game", 2, 755, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(3, 1);
        SetLink(Game, 1, 2, 1);
        SetLink(Game, 2, 3, 1);
        Game.Elapsed = 754;
        Game.Level = c.levelAtEnd;
        Game.Results.Times = {c.record, c.record, c.record};
        host.menu = kMenuPlaying;
        dialogs.inputCaptions.clear();
        dialogs.answers = {"Игрок"};

        DropPiece(Game, 3);
        EXPECT_EQ(dialogs.inputCaptions.size(), c.asked ? 1u : 0u);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(Game.Results.Times[level], c.asked && level == c.levelAtEnd ? 754 : c.record)
                << level;
        EXPECT_EQ(Game.Elapsed, 0);
        EXPECT_EQ(host.menu, kMenuIdle);
    }
}

TEST_F(GameEndTest, NoEndWhileAPieceLiesOutsideTheGroupOfPieceOne) {
    SetLink(Game, 2, 3, 0);
    DropPiece(Game, 2);
    EXPECT_FALSE(Game.Stopped);
    EXPECT_TRUE(host.clockEnabled);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(Game.Elapsed, 754);
    EXPECT_EQ(host.menu, kMenuPlaying);
}

TEST_F(GameEndTest, AChampionsFileThatCannotBeWrittenStopsTheEndWithTheWinInTheTable) {
    // The release that wins, through the board's mouse: the error leaves the release with the
    // drag disarmed and the capture ended.
    // A folder stands where result.txt should be written.
    std::filesystem::remove(folder.file("result.txt"));
    std::filesystem::create_directory(folder.file("result.txt"));
    place(2, {500, 500});
    board.mousePress({505, 505}, platform::MouseButton::Left, {.left = true});
    ASSERT_TRUE(Game.Dragging);
    EXPECT_THROW(board.mouseRelease({505, 505}, platform::MouseButton::Left, {}), EInOutError);

    EXPECT_EQ(Game.Results.Times[1], 754);
    EXPECT_EQ(Game.Results.Names[1], " 00:12:34 Игрок");
    EXPECT_TRUE(Game.Stopped);
    EXPECT_FALSE(host.clockEnabled);
    EXPECT_EQ(Game.Elapsed, 754);
    EXPECT_EQ(host.menu, kMenuPlaying);
    EXPECT_FALSE(Game.Dragging);
    EXPECT_EQ(Game.DragX, 0);
    EXPECT_EQ(board.captured(), nullptr);
}

}  // namespace

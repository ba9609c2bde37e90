#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "support/EngineFixture.h"

namespace {

using platform::Bitmap;
using platform::MouseButton;
using platform::Point;
using platform::ShiftState;

constexpr ShiftState kLeftHeld{.left = true};
constexpr ShiftState kCtrlLeftHeld{.ctrl = true, .left = true};
constexpr ShiftState kNothingHeld{};

// A game of one row of pieces 20 pixels square, joined neighbours 20 apart, in play. Each
// piece shows a colour of its own with a white 5 x 5 corner at its top left, where a real
// piece has its margin. The mouse goes through the board, which captures and hands on.
class PieceMouseTest : public testing_support::EngineFixture {
protected:
    static constexpr int kSide = 20;

    void layOut(int count) {
        Game.Rows = 1;
        Game.Cols = count;
        Game.Count = count;
        Game.PicHeight = kSide;
        Game.Stopped = false;
        ClearLinks(Game);
        for (int i = 1; i <= count; ++i) {
            paint(i, true);
            platform::ImageControl& p = piece(i);
            p.setWidth(kSide);
            p.setHeight(kSide);
            p.setTag(i);
            p.setVisible(true);
            place(i, {1000 * i, 1000 * i});
            Game.Rotation[1][i] = 1;
        }
    }

    void paint(int index, bool whiteCorner) {
        Bitmap b(kSide, kSide, 0x102030 + index);
        if (whiteCorner)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x) b.setPixel(x, y, platform::kWhite);
        piece(index).setPicture(std::move(b));
    }

    static bool noneHandedOn() {
        for (bool flag : Engine.PassedThrough)
            if (flag) return false;
        return true;
    }

    void press(Point p, MouseButton button = MouseButton::Left, ShiftState shift = kLeftHeld) {
        board.mousePress(p, button, shift);
    }
    void move(Point p, ShiftState shift = kLeftHeld) { board.mouseMove(p, shift); }
    void release(Point p, MouseButton button = MouseButton::Left) {
        board.mouseRelease(p, button, kNothingHeld);
    }
};

TEST_F(PieceMouseTest, APressOnAWhiteCornerStartsADragOfThePieceBeneath) {
    // Piece 1 lies on piece 2 with its white corner over a picture pixel of 2. Whatever the
    // button, the press reaches piece 2 as a left press and arms its drag. The moves and the
    // release that follow are those of the button really held: with the left one piece 2
    // follows the pointer; with the right or the middle one nothing moves, as the left button
    // is up, and the release of that button ends the drag.
    struct Case {
        const char* name;
        MouseButton button;
        ShiftState held;
        Point afterMove;
    };
    const Case cases[] = {
        {"left", MouseButton::Left, kLeftHeld, {190, 140}},
        {"right", MouseButton::Right, {.right = true}, {90, 90}},
        {"middle", MouseButton::Middle, {.middle = true}, {90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(2);
        place(1, {100, 100});
        place(2, {90, 90});
        stackInOrder({2, 1});

        press({101, 101}, c.button, c.held);
        EXPECT_EQ(stacking(), (std::vector<int>{1, 2}));
        EXPECT_EQ(board.captured(), &piece(2));
        EXPECT_TRUE(Game.Dragging);
        EXPECT_EQ(Game.DragX, 11);
        EXPECT_EQ(Game.DragY, 11);
        EXPECT_EQ(Game.Rotation[1][1], 1);
        EXPECT_EQ(Game.Rotation[1][2], 1);
        EXPECT_TRUE(noneHandedOn());  // the press on 2's picture cleared 1's flag

        move({201, 151}, c.held);
        EXPECT_EQ(at(2), c.afterMove);
        EXPECT_EQ(at(1), (Point{100, 100}));
        release({201, 151}, c.button);
        EXPECT_FALSE(Game.Dragging);
        EXPECT_EQ(at(2), c.afterMove);
    }
}

TEST_F(PieceMouseTest, APieceHandsOnOnlyOnceUntilAPicturePixelIsPressed) {
    layOut(3);
    place(1, {100, 100});
    place(3, {500, 500});
    stackInOrder({2, 3, 1});

    // Nothing lies beneath piece 1's corner: the press goes to the back, comes back to piece 1
    // and is swallowed there.
    press({101, 101});
    EXPECT_TRUE(Engine.PassedThrough[1]);
    EXPECT_EQ(stacking(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(Game.Dragging);
    release({101, 101});

    // Piece 2 now lies beneath the corner, piece 1 on top: its press is swallowed at once.
    place(2, {90, 90});
    stackInOrder({2, 3, 1});
    press({101, 101});
    EXPECT_EQ(stacking(), (std::vector<int>{2, 3, 1}));
    EXPECT_FALSE(Game.Dragging);
    EXPECT_EQ(board.captured(), &piece(1));
    release({101, 101});

    // A press on a picture pixel of any piece clears every flag; then the corner hands on.
    press({510, 510});
    release({510, 510});
    EXPECT_TRUE(noneHandedOn());
    press({101, 101});
    EXPECT_EQ(board.captured(), &piece(2));
    EXPECT_TRUE(Game.Dragging);
    EXPECT_EQ(stacking().front(), 1);
    release({101, 101});
}

TEST_F(PieceMouseTest, AStackWhiteAtOnePointPassesThePressDownOncePerPieceThenSwallowsIt) {
    layOut(3);
    place(1, {100, 100});
    place(2, {99, 99});
    place(3, {98, 98});
    stackInOrder({3, 2, 1});
    std::array<int, 4> presses{};
    for (int i = 1; i <= 3; ++i) {
        auto handler = piece(i).onMouseDown;
        piece(i).onMouseDown = [&presses, handler](platform::ImageControl& sender,
                                                   MouseButton button, ShiftState shift, int x,
                                                   int y) {
            // A chain that never ends fails the test instead of hanging it.
            if (++presses[std::size_t(sender.tag())] > 10)
                throw std::runtime_error("the press is handed on without end");
            handler(sender, button, shift, x, y);
        };
    }

    press({101, 101});
    EXPECT_EQ(presses, (std::array<int, 4>{0, 2, 1, 1}));
    EXPECT_TRUE(Engine.PassedThrough[1] && Engine.PassedThrough[2] && Engine.PassedThrough[3]);
    EXPECT_EQ(stacking(), (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(Game.Dragging);
    release({101, 101});

    press({101, 101});
    EXPECT_EQ(presses, (std::array<int, 4>{0, 3, 1, 1}));
    release({101, 101});
}

TEST_F(PieceMouseTest, APressOnAPicturePixelRaisesThePieceAndActsByButton) {
    struct Case {
        const char* name;
        MouseButton button;
        ShiftState shift;
        bool dragging;
        Point drag;
        int rotation;
    };
    // Before each press: Dragging true, DragX 7, DragY 8. The press is at image point (6, 7).
    const Case cases[] = {
        {"left drags", MouseButton::Left, kLeftHeld, true, {6, 7}, 1},
        {"left with Ctrl detaches", MouseButton::Left, kCtrlLeftHeld, false, {6, 7}, 1},
        {"right turns", MouseButton::Right, {.right = true}, true, {7, 8}, 2},
        {"middle does nothing more", MouseButton::Middle, {.middle = true}, true, {7, 8}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(2);
        place(2, {300, 300});
        stackInOrder({2, 1});
        Engine.PassedThrough[1] = true;
        Game.Dragging = true;
        Game.DragX = 7;
        Game.DragY = 8;

        press({306, 307}, c.button, c.shift);
        EXPECT_EQ(stacking(), (std::vector<int>{1, 2}));
        EXPECT_TRUE(noneHandedOn());
        EXPECT_EQ(Game.Dragging, c.dragging);
        EXPECT_EQ((Point{Game.DragX, Game.DragY}), c.drag);
        EXPECT_EQ(Game.Rotation[1][2], c.rotation);
        release({306, 307}, c.button);
    }
}

TEST_F(PieceMouseTest, CtrlDetachesThatPieceAloneAndItsDragNeverSnaps) {
    // A chain 1-2-3-4 in place; Ctrl and the left button on piece 2.
    layOut(4);
    for (int i = 1; i <= 4; ++i) place(i, {80 + 20 * i, 100});
    SetLink(Game, 1, 2, 1);
    SetLink(Game, 2, 3, 1);
    SetLink(Game, 3, 4, 1);

    press({130, 110}, MouseButton::Left, kCtrlLeftHeld);
    EXPECT_EQ(Game.Links[1][2] + Game.Links[2][1] + Game.Links[2][3] + Game.Links[3][2], 0);
    EXPECT_EQ(Game.Links[3][4], 1);
    EXPECT_FALSE(Game.Dragging);

    // It moves alone, and released beside both its neighbours it joins neither.
    move({230, 210}, kCtrlLeftHeld);
    EXPECT_EQ(at(2), (Point{220, 200}));
    EXPECT_EQ(at(1), (Point{100, 100}));
    EXPECT_EQ(at(3), (Point{140, 100}));
    move({131, 112}, kCtrlLeftHeld);
    EXPECT_EQ(at(2), (Point{121, 102}));
    release({131, 112});
    EXPECT_EQ(at(2), (Point{121, 102}));
    EXPECT_EQ(Game.Links[1][2] + Game.Links[2][3], 0);
}

TEST_F(PieceMouseTest, AGroupFollowsThePointerWhileTheLeftButtonIsHeld) {
    layOut(3);
    place(1, {100, 100});
    place(2, {120, 100});
    SetLink(Game, 1, 2, 1);

    press({110, 105});
    // A move with the left button up moves nothing, though a drag is armed.
    move({200, 200}, kNothingHeld);
    EXPECT_EQ(at(1), (Point{100, 100}));
    // A jitter of one pixel is ignored, and not lost: the next move measures from the press.
    move({111, 105});
    EXPECT_EQ(at(1), (Point{100, 100}));
    move({112, 106});
    EXPECT_EQ(at(1), (Point{102, 101}));
    // The pressed point comes back under the pointer; the group moves with it.
    move({160, 150});
    EXPECT_EQ(at(1), (Point{150, 145}));
    EXPECT_EQ(at(2), (Point{170, 145}));
    release({160, 150});
}

TEST_F(PieceMouseTest, APressAtImagePointZeroArmsNoMoveButItsReleaseStillSnaps) {
    layOut(3);
    paint(2, false);
    place(1, {100, 100});
    place(2, {125, 103});

    press({125, 103});
    EXPECT_TRUE(Game.Dragging);
    move({300, 300});
    EXPECT_EQ(at(2), (Point{125, 103}));
    release({300, 300});
    EXPECT_EQ(Game.Links[1][2], 1);
    EXPECT_EQ(at(2), (Point{120, 100}));
}

TEST_F(PieceMouseTest, ALeftReleaseSnapsOnlyAPlainDragOfAGameInPlay) {
    // Piece 2 is dragged to 14 right and 5 below its place beside piece 1, then released.
    struct Case {
        const char* name;
        bool stopped;
        bool rightReleaseFirst;
        bool snaps;
    };
    const Case cases[] = {
        {"a plain drag", false, false, true},
        {"a finished game", true, false, false},
        {"disarmed by a right release", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layOut(3);
        place(1, {100, 100});
        place(2, {300, 300});
        Game.Stopped = c.stopped;

        press({310, 310});
        move({144, 115});
        ASSERT_EQ(at(2), (Point{134, 105}));
        if (c.rightReleaseFirst) {
            release({144, 115}, MouseButton::Right);
            // The drag is disarmed: a later move over the piece with the left button held
            // moves nothing.
            move({145, 117});
            EXPECT_EQ(at(2), (Point{134, 105}));
        }
        release({145, 117});

        EXPECT_EQ(Game.Links[1][2] == 1, c.snaps);
        EXPECT_EQ(at(2), c.snaps ? (Point{120, 100}) : (Point{134, 105}));
        EXPECT_FALSE(Game.Dragging);
        EXPECT_EQ(Game.DragX, 0);
        EXPECT_EQ(Game.DragY, 0);
    }
}

}  // namespace

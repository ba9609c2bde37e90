#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/Container.h"

using platform::Container;
using platform::ImageControl;
using platform::MouseButton;
using platform::Point;
using platform::ShiftState;

namespace {

std::string buttonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return "L";
        case MouseButton::Right:
            return "R";
        case MouseButton::Middle:
            return "M";
    }
    return "?";
}

// Two overlapping 10 x 10 controls, "low" at (0, 0) and "high" at (5, 5) above it, and a log of
// what reaches them, in control coordinates.
class ContainerMouse : public testing::Test {
protected:
    ContainerMouse() : low(place("low", 0, 0)), high(place("high", 5, 5)) {}

    ImageControl& place(const std::string& name, int left, int top) {
        ImageControl& c = board.createImage(name);
        c.setLeft(left);
        c.setTop(top);
        c.setWidth(10);
        c.setHeight(10);
        c.onMouseDown = [this](ImageControl& s, MouseButton b, ShiftState, int x, int y) {
            log.push_back(s.name() + " down " + buttonName(b) + " " + std::to_string(x) + "," +
                          std::to_string(y));
            if (onDown) onDown(s);
        };
        c.onMouseMove = [this](ImageControl& s, ShiftState, int x, int y) {
            log.push_back(s.name() + " move " + std::to_string(x) + "," + std::to_string(y));
        };
        c.onMouseUp = [this](ImageControl& s, MouseButton b, ShiftState, int x, int y) {
            log.push_back(s.name() + " up " + buttonName(b) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        return c;
    }

    Container board;
    ImageControl& low;
    ImageControl& high;
    std::vector<std::string> log;
    std::function<void(ImageControl&)> onDown;
    ShiftState none;
};

TEST_F(ContainerMouse, StackingOrderFollowsBringToFrontAndSendToBack) {
    ImageControl& third = place("third", 0, 0);
    using Order = std::vector<ImageControl*>;
    EXPECT_EQ(board.stackingOrder(), (Order{&low, &high, &third}));
    board.bringToFront(low);
    EXPECT_EQ(board.stackingOrder(), (Order{&high, &third, &low}));
    board.sendToBack(third);
    EXPECT_EQ(board.stackingOrder(), (Order{&third, &high, &low}));
    board.bringToFront(low);  // already on top
    EXPECT_EQ(board.stackingOrder(), (Order{&third, &high, &low}));
}

TEST_F(ContainerMouse, ControlAtPicksTheTopmostVisibleControl) {
    EXPECT_EQ(board.controlAt({7, 7}), &high);
    EXPECT_EQ(board.controlAt({2, 2}), &low);
    EXPECT_EQ(board.controlAt({14, 14}), &high);
    EXPECT_EQ(board.controlAt({15, 15}), nullptr);  // right and bottom edges are outside
    EXPECT_EQ(board.controlAt({-1, 0}), nullptr);
    board.sendToBack(high);
    EXPECT_EQ(board.controlAt({7, 7}), &low);
    low.setVisible(false);
    EXPECT_EQ(board.controlAt({7, 7}), &high);
    EXPECT_EQ(board.controlAt({2, 2}), nullptr);
}

TEST_F(ContainerMouse, PressCapturesMovesAndReleaseWhereverThePointerGoes) {
    board.mousePress({2, 2}, MouseButton::Left, none);
    board.mouseMove({8, 8}, none);    // over "high"
    board.mouseMove({40, -3}, none);  // off every control
    board.mouseRelease({8, 8}, MouseButton::Left, none);
    EXPECT_EQ(board.captured(), nullptr);
    board.mouseMove({8, 8}, none);  // no capture: the control under the pointer
    EXPECT_EQ(log, (std::vector<std::string>{"low down L 2,2", "low move 8,8", "low move 40,-3",
                                             "low up L 8,8", "high move 3,3"}));
}

TEST_F(ContainerMouse, AnyReleaseEndsTheCapture) {
    board.mousePress({2, 2}, MouseButton::Left, none);
    board.mousePress({8, 8}, MouseButton::Right, none);  // a second button, same control
    board.mouseRelease({8, 8}, MouseButton::Right, none);
    EXPECT_EQ(board.captured(), nullptr);
    board.mouseRelease({8, 8}, MouseButton::Left, none);
    EXPECT_EQ(log, (std::vector<std::string>{"low down L 2,2", "low down R 8,8", "low up R 8,8",
                                             "high up L 3,3"}));
}

TEST_F(ContainerMouse, PressOnNothingCapturesNothing) {
    board.mousePress({50, 50}, MouseButton::Left, none);
    EXPECT_EQ(board.captured(), nullptr);
    board.mouseMove({2, 2}, none);
    EXPECT_EQ(log, (std::vector<std::string>{"low move 2,2"}));
}

// The way a piece passes a press on a background pixel to what lies beneath: it goes to the
// back and hands the press on. The hand-on happens after the handler has returned.
TEST_F(ContainerMouse, HandOnPressEndsThePressAndPressesAgainOnTheNewTop) {
    bool handedOn = false;
    onDown = [&](ImageControl& sender) {
        if (&sender != &high || handedOn) return;
        handedOn = true;
        board.sendToBack(high);
        board.handOnPress();
        log.push_back("handler returns");
    };
    ShiftState rightHeld;
    rightHeld.right = true;
    board.mousePress({7, 8}, MouseButton::Right, rightHeld);
    EXPECT_EQ(log, (std::vector<std::string>{"high down R 2,3", "handler returns", "high up L 2,3",
                                             "low down L 7,8"}));
    EXPECT_EQ(board.captured(), &low);

    log.clear();
    board.mouseMove({20, 20}, none);
    board.mouseRelease({20, 20}, MouseButton::Left, none);
    EXPECT_EQ(log, (std::vector<std::string>{"low move 20,20", "low up L 20,20"}));
}

// Each control hands the press on at most once: the press runs down the stack and the control
// that swallows it keeps the capture.
TEST_F(ContainerMouse, HandedOnPressRunsDownTheStackUntilSwallowed) {
    std::vector<ImageControl*> passed;
    onDown = [&](ImageControl& sender) {
        if (std::find(passed.begin(), passed.end(), &sender) != passed.end()) return;
        passed.push_back(&sender);
        board.sendToBack(sender);
        board.handOnPress();
    };
    board.mousePress({7, 7}, MouseButton::Left, none);
    EXPECT_EQ(log, (std::vector<std::string>{"high down L 2,2", "high up L 2,2", "low down L 7,7",
                                             "low up L 7,7", "high down L 2,2"}));
    EXPECT_EQ(board.captured(), &high);
}

// A handler that raises while a handed-on press is delivered ends that chain; the next press
// hands on again as usual.
TEST_F(ContainerMouse, AHandlerThatRaisesEndsTheChainAndTheNextPressHandsOnAgain) {
    bool raise = true;
    onDown = [&](ImageControl& sender) {
        if (&sender == &high) {
            board.sendToBack(high);
            board.handOnPress();
        } else if (raise) {
            throw std::runtime_error("handler failed");
        }
    };
    EXPECT_THROW(board.mousePress({7, 7}, MouseButton::Left, none), std::runtime_error);
    board.mouseRelease({7, 7}, MouseButton::Left, none);
    board.bringToFront(high);
    raise = false;
    log.clear();
    board.mousePress({7, 7}, MouseButton::Left, none);
    EXPECT_EQ(log,
              (std::vector<std::string>{"high down L 2,2", "high up L 2,2", "low down L 7,7"}));
}

// Where a press ended, once every hand-on has run: on something a control shows, or on the bare
// board. `high` is see-through on its left half, over `low`; a control hands a press on a
// see-through pixel on once, as a piece does.
TEST_F(ContainerMouse, APressTellsWhetherItEndedOnTheBareBoard) {
    platform::Bitmap picture(10, 10, platform::kWhite);
    picture.fillRect({5, 0, 10, 10}, 0x3366CC);
    high.setPicture(picture);
    high.setTransparent(true);
    std::vector<ImageControl*> passed;
    onDown = [&](ImageControl& sender) {
        const Point at = board.pointer();
        if (sender.opaqueAt(at.x - sender.left(), at.y - sender.top())) return;
        if (std::find(passed.begin(), passed.end(), &sender) != passed.end()) return;
        passed.push_back(&sender);
        board.sendToBack(sender);
        board.handOnPress();
    };
    const struct {
        const char* what;
        Point at;
        bool lowSeeThrough;
        bool onSomething;
    } cases[] = {
        {"nothing there", {50, 50}, false, false},
        {"high's picture", {12, 12}, false, true},
        {"high's white, handed on to low", {7, 7}, false, true},
        {"white on both: handed on and swallowed", {7, 7}, true, false},
        {"a see-through control alone", {2, 2}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        low.setTransparent(c.lowSeeThrough);
        board.bringToFront(high);
        passed.clear();
        EXPECT_EQ(board.mousePress(c.at, MouseButton::Left, none), c.onSomething);
        board.mouseRelease(c.at, MouseButton::Left, none);
        EXPECT_EQ(board.captured(), nullptr);
    }
}

// What a view repaints: the rectangle a change of look covered before and after; nothing for a
// hidden control, nor for a change that changes nothing.
TEST_F(ContainerMouse, ChangesOfLookMarkWhereTheControlWasAndIs) {
    using platform::Rect;
    const struct {
        const char* what;
        std::function<void()> change;
        Rect damaged;
    } cases[] = {
        {"a move", [&] { high.setLeft(20); }, {5, 5, 30, 15}},
        {"a move to where it is", [&] { high.setTop(5); }, {}},
        {"a new size", [&] { low.setWidth(4); }, {0, 0, 10, 10}},
        {"hidden", [&] { low.setVisible(false); }, {0, 0, 10, 10}},
        {"a hidden control moved",
         [&] {
             low.setVisible(false);
             board.takeDamage();
             low.setLeft(40);
         },
         {}},
        {"shown",
         [&] {
             low.setVisible(false);
             board.takeDamage();
             low.setVisible(true);
         },
         {0, 0, 10, 10}},
        {"brought to the front", [&] { board.bringToFront(low); }, {0, 0, 10, 10}},
        {"already in front", [&] { board.bringToFront(high); }, {}},
        {"a new picture", [&] { high.editPicture(); }, {5, 5, 15, 15}},
        {"see-through", [&] { high.setTransparent(true); }, {5, 5, 15, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        low.setVisible(true);
        low.setLeft(0);
        low.setWidth(10);
        high.setLeft(5);
        high.setTop(5);
        high.setTransparent(false);
        board.bringToFront(high);
        board.takeDamage();
        c.change();
        EXPECT_EQ(board.takeDamage(), c.damaged);
    }
}

}  // namespace

#pragma once

// Plays a game with the mouse through the board view, as a player does: Qt mouse events on the
// view, which feeds them to the pieces. Header only, as it needs Qt and the support library
// does not link it; the window tests and the screenshot tour share it.

#include <QRect>
#include <QScrollArea>
#include <QtTest/QTest>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/board/BoardView.h"
#include "engine/Game.h"

namespace testing_support {

class BoardPlayer {
public:
    // Where a placed piece is released, away from its exact place; the snap pulls it in.
    static constexpr platform::Point kReleaseOffset{3, -2};

    // `solvedAt` is where piece 1 goes, the top-left of the picture put together; `parking` a
    // free area where pieces that cover the ones needed are put aside, in rows of places from
    // its top-left, as many to a row as its width holds, going on below it when it is full.
    // Both must lie clear of where the pieces were dealt, so that nothing put there covers a
    // piece still to be played.
    BoardPlayer(BoardView& view, QScrollArea& scrollArea, platform::Point solvedAt, QRect parking)
        : view_(view), scrollArea_(scrollArea), solvedAt_(solvedAt), parking_(parking) {}

    // One mouse event, at the board point the view showed under the pointer.
    struct MouseStep {
        enum Kind { Press, Move, Release } kind;
        platform::Point at;
        Qt::MouseButton button;
    };
    // When set, every mouse event is written to it, so that a game can be played again.
    std::vector<MouseStep>* record = nullptr;

    // Mouse events at board points. Below zoom 1 a pointer shows every few board pixels: the
    // event goes to the first pointer position at or past the point.
    void press(platform::Point point, Qt::MouseButton button) {
        const QPoint at = view_.toWidget(point);
        // The player scrolls the piece into sight before pressing it.
        scrollArea_.ensureVisible(at.x(), at.y(), 20, 20);
        log(MouseStep::Press, point, button);
        QTest::mousePress(&view_, button, {}, view_.toWidget(point));
    }
    void moveTo(platform::Point point) {
        log(MouseStep::Move, point, Qt::NoButton);
        QTest::mouseMove(&view_, view_.toWidget(point));
    }
    void release(platform::Point point, Qt::MouseButton button) {
        log(MouseStep::Release, point, button);
        QTest::mouseRelease(&view_, button, {}, view_.toWidget(point));
    }
    void replay(const std::vector<MouseStep>& steps) {
        for (const MouseStep& step : steps) {
            if (step.kind == MouseStep::Press) press(step.at, step.button);
            if (step.kind == MouseStep::Move) moveTo(step.at);
            if (step.kind == MouseStep::Release) release(step.at, step.button);
        }
    }
    // The board point that a pointer sent to `point` shows.
    platform::Point shownAt(platform::Point point) const {
        return view_.toBoard(view_.toWidget(point));
    }
    void click(platform::Point point, Qt::MouseButton button) {
        press(point, button);
        release(point, button);
    }

    static platform::ImageControl& piece(int index) { return PieceOf(Game, index); }
    static platform::Point position(int index) { return {piece(index).left(), piece(index).top()}; }
    static int rotation(int index) {
        const platform::Point cell = IndexToCell(Game, index);
        return Game.Rotation[cell.y][cell.x];
    }

    // The pieces joined to `index` through links, itself included, in ascending order.
    static std::vector<int> groupOf(int index) {
        std::vector<bool> seen(std::size_t(Game.Count) + 1, false);
        std::vector<int> pending{index};
        seen[std::size_t(index)] = true;
        for (std::size_t next = 0; next < pending.size(); ++next)
            for (int other = 1; other <= Game.Count; ++other)
                if (!seen[std::size_t(other)] && Game.Links[pending[next]][other] > 0) {
                    seen[std::size_t(other)] = true;
                    pending.push_back(other);
                }
        std::sort(pending.begin(), pending.end());
        return pending;
    }
    static bool contains(const std::vector<int>& group, int index) {
        return std::binary_search(group.begin(), group.end(), index);
    }
    // The neighbours of a piece in the picture: above, left, below, right.
    static std::vector<int> neighbours(int index) {
        const platform::Point cell = IndexToCell(Game, index);
        std::vector<int> result;
        if (cell.y > 1) result.push_back(index - Game.Cols);
        if (cell.x > 1) result.push_back(index - 1);
        if (cell.y < Game.Rows) result.push_back(index + Game.Cols);
        if (cell.x < Game.Cols) result.push_back(index + 1);
        return result;
    }

    // Where piece `index` belongs, upright, beside piece 1: its cell's offset in steps of
    // PicHeight div Rows, which is how far apart snapped neighbours lie.
    static platform::Point targetOf(int index) {
        const int s = Game.PicHeight / Game.Rows;
        const platform::Point cell = IndexToCell(Game, index);
        const platform::Point anchor = position(1);
        return {anchor.x + (cell.x - 1) * s, anchor.y + (cell.y - 1) * s};
    }

    // A board point, as near the piece's centre as can be, where a press ends on a picture
    // pixel of piece `index`: white pixels of pieces above it hand the press on (each piece
    // once), a picture pixel stops it. With `onTop` the piece must be the topmost there, as a
    // press handed on arrives as a left press whatever the button was.
    std::optional<platform::Point> pressPoint(int index, bool onTop) const {
        const platform::ImageControl& target = piece(index);
        if (!target.visible()) return std::nullopt;
        const auto& order = Game.Board->stackingOrder();
        std::vector<const platform::ImageControl*> above;
        const platform::Rect box = target.bounds();
        for (auto it = std::find(order.begin(), order.end(), &target) + 1; it != order.end();
             ++it) {
            const platform::Rect other = (*it)->bounds();
            if ((*it)->visible() && other.left < box.right && box.left < other.right &&
                other.top < box.bottom && box.top < other.bottom)
                above.push_back(*it);
        }
        for (const platform::Point at :
             pointsByDistanceFromCentre(target.width(), target.height())) {
            const platform::Point board = shownAt({target.left() + at.x, target.top() + at.y});
            if (!target.bounds().contains(board) ||
                target.picture().pixel(board.x - target.left(), board.y - target.top()) ==
                    platform::kWhite)
                continue;
            const bool covered = std::any_of(above.begin(), above.end(), [&](const auto* other) {
                if (!other->bounds().contains(board)) return false;
                return onTop || other->picture().pixel(board.x - other->left(),
                                                       board.y - other->top()) != platform::kWhite;
            });
            if (!covered) return board;
        }
        return std::nullopt;
    }

    // Presses the piece at `pressAt` and drags it, with its group, in a few steps until the
    // piece's top-left lies at `to`; releases there.
    void drag(int index, platform::Point pressAt, platform::Point to) {
        const platform::Point grab{pressAt.x - piece(index).left(), pressAt.y - piece(index).top()};
        const platform::Point end{to.x + grab.x, to.y + grab.y};
        press(pressAt, Qt::LeftButton);
        constexpr int kSteps = 4;
        for (int step = 1; step <= kSteps; ++step)
            moveTo({pressAt.x + (end.x - pressAt.x) * step / kSteps,
                    pressAt.y + (end.y - pressAt.y) * step / kSteps});
        release(end, Qt::LeftButton);
    }

    // Turns the piece's group with right clicks until the piece stands upright. A piece that
    // is not on top where it can be pressed is first raised with a left click.
    bool turnUpright(int index) {
        for (int clicks = 0; rotation(index) != 1; ++clicks) {
            if (clicks > 8) return false;
            if (const auto top = pressPoint(index, true)) {
                click(*top, Qt::RightButton);
            } else if (const auto reach = pressPoint(index, false)) {
                click(*reach, Qt::LeftButton);
            } else {
                return false;
            }
        }
        return true;
    }

    // Turns piece 1 upright and puts it at `solvedAt`, setting aside what covers it.
    bool placeAnchor() {
        while (!pressPoint(1, false))
            if (!parkTopmost()) return false;
        if (!turnUpright(1)) return false;
        drag(1, *pressPoint(1, false), solvedAt_);
        return true;
    }

    // Puts the next piece beside the pieces joined to piece 1: the lowest index that has a
    // neighbour there and can be pressed, turned upright and released near its place. Pieces
    // covering all such pieces are set aside first. Gives the piece played, 0 when the picture
    // is whole, -1 when nothing can be pressed.
    int placeNext() {
        const std::vector<int> joined = groupOf(1);
        if (int(joined.size()) >= Game.Count) return 0;
        for (;;) {
            for (int index = 1; index <= Game.Count; ++index) {
                if (contains(joined, index) || !pressPoint(index, false)) continue;
                const std::vector<int> near = neighbours(index);
                if (std::none_of(near.begin(), near.end(),
                                 [&](int other) { return contains(joined, other); }))
                    continue;
                if (!turnUpright(index)) return -1;
                const platform::Point target = targetOf(index);
                drag(index, *pressPoint(index, false),
                     {target.x + kReleaseOffset.x, target.y + kReleaseOffset.y});
                return index;
            }
            if (!parkTopmost()) return -1;
        }
    }

    // How many pieces were set aside.
    int parked() const { return int(parked_.size()); }

private:
    // Every point of a width x height image, nearest to its centre first, on a grid of 2.
    static std::vector<platform::Point> pointsByDistanceFromCentre(int width, int height) {
        std::vector<platform::Point> points;
        const int cx = width / 2, cy = height / 2;
        for (int y = cy % 2; y < height; y += 2)
            for (int x = cx % 2; x < width; x += 2) points.push_back({x, y});
        std::stable_sort(points.begin(), points.end(), [&](platform::Point a, platform::Point b) {
            return (a.x - cx) * (a.x - cx) + (a.y - cy) * (a.y - cy) <
                   (b.x - cx) * (b.x - cx) + (b.y - cy) * (b.y - cy);
        });
        return points;
    }

    // Drags the topmost piece that is neither joined to piece 1 nor set aside already into the
    // next free place of the parking area. Places lie far enough apart that nothing snaps there.
    bool parkTopmost() {
        const std::vector<int> joined = groupOf(1);
        const auto& order = Game.Board->stackingOrder();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const int index = (*it)->tag();
            if (!(*it)->visible() || index < 1 || index > Game.Count || contains(joined, index) ||
                std::find(parked_.begin(), parked_.end(), index) != parked_.end())
                continue;
            const auto at = pressPoint(index, false);
            if (!at) continue;
            const int side = (*it)->width();
            const int spacing = side + Game.SnapDistance + 2;
            const int perRow = std::max(1, (parking_.width() - side) / spacing + 1);
            const int place = int(parked_.size());
            const platform::Point slot{parking_.left() + place % perRow * spacing,
                                       parking_.top() + place / perRow * spacing};
            parked_.push_back(index);
            drag(index, *at, slot);
            return true;
        }
        return false;
    }

    void log(MouseStep::Kind kind, platform::Point point, Qt::MouseButton button) {
        if (record) record->push_back({kind, shownAt(point), button});
    }

    BoardView& view_;
    QScrollArea& scrollArea_;
    platform::Point solvedAt_;
    QRect parking_;
    std::vector<int> parked_;
};

}  // namespace testing_support

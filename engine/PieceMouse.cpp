#include "engine/PieceMouse.h"

#include <algorithm>

#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "engine/Snapping.h"

namespace {

// The piece index an image carries; 0 for a tag that names no piece of this game, whose events
// are ignored rather than let reach the arrays.
int IndexOf(const TGame& game, const platform::ImageControl& sender) {
    const int index = sender.tag();
    return index >= 1 && index <= std::min(game.Count, kMaxPieces) ? index : 0;
}

// A press on the background: the piece steps aside, once, for what lies beneath.
void HandOn(TGame& game, platform::ImageControl& sender, int index) {
    if (Engine.PassedThrough[index]) return;
    Engine.PassedThrough[index] = true;
    game.Board->sendToBack(sender);
    // The board ends this press (a left release to this piece) and presses the left button
    // again at the pointer, whatever the button was, once this handler has returned.
    game.Board->handOnPress();
}

}  // namespace

void PieceMouseDown(TGame& game, platform::ImageControl& sender, platform::MouseButton button,
                    platform::ShiftState shift, int x, int y) {
    const int index = IndexOf(game, sender);
    if (index == 0) return;
    // Pure white is background, a white pixel of the picture included.
    if (sender.picture().pixel(x, y) == platform::kWhite) {
        HandOn(game, sender, index);
        return;
    }

    Engine.PassedThrough.fill(false);
    Engine.PressedAt = {sender.left(), sender.top()};
    game.Board->bringToFront(sender);
    switch (button) {
        case platform::MouseButton::Left:
            if (shift.ctrl) {
                const int count = std::min(game.Count, kMaxPieces);
                bool detached = false;
                for (int i = 1; i <= count; ++i) {
                    detached = detached || game.Links[i][index] != 0;
                    SetLink(game, i, index, 0);
                }
                game.Dragging = false;
                if (detached) game.Host->boardChanged();
            } else {
                game.Dragging = true;
            }
            game.DragX = x;
            game.DragY = y;
            break;
        case platform::MouseButton::Right:
            RotateGroup(game, index);
            game.Host->boardChanged();
            break;
        case platform::MouseButton::Middle:
            break;
    }
}

void PieceMouseMove(TGame& game, platform::ImageControl& sender, platform::ShiftState shift, int x,
                    int y) {
    const int index = IndexOf(game, sender);
    if (index == 0) return;
    // A press at the image point (0, 0) arms no move.
    if (shift.left && (game.DragX > 0 || game.DragY > 0))
        MoveGroup(game, index, x - game.DragX, y - game.DragY, true);
}

void PieceMouseUp(TGame& game, platform::ImageControl& sender, platform::MouseButton button,
                  platform::ShiftState, int, int) {
    game.DragX = 0;
    game.DragY = 0;
    // Disarmed before the drop, so an error of the end of a game leaves no drag behind.
    const bool drop = button == platform::MouseButton::Left && game.Dragging && !game.Stopped;
    game.Dragging = false;
    const int index = IndexOf(game, sender);
    if (drop && index != 0) DropPiece(game, index);
    // A left release ends a drag, plain or detached; the drop may have snapped the piece too.
    const bool moved = sender.left() != Engine.PressedAt.x || sender.top() != Engine.PressedAt.y;
    if (button == platform::MouseButton::Left && index != 0 && moved) game.Host->boardChanged();
}

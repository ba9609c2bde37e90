#include "engine/Snapping.h"

#include <algorithm>

#include "engine/Cutting.h"
#include "engine/Groups.h"
#include "platform/forms/Dialogs.h"
#include "storage/Champions.h"
#include "storage/SizeRecords.h"

namespace {

using platform::Point;

int RotationOf(TGame& game, int index) {
    const Point cell = IndexToCell(game, index);
    return game.Rotation[cell.y][cell.x];
}

// A game of the rows the levels cut, 3 or 6, counts for the three levels' table; a game of any
// other size, chosen or loaded, for the record of its rows at the current level.
void RecordTime(TGame& game) {
    if (game.Rows == RowsToCut(0, 0) || game.Rows == RowsToCut(1, 0))
        CheckChampion(game.Results, game.Level, game.Elapsed);
    else
        storage::checkSizeChampion(game.Rows, game.Level, game.Elapsed);
}

// The clock stops before the message, so the time of the win is the time the player sees.
void EndGame(TGame& game) {
    game.Stopped = true;
    game.Host->setClockEnabled(false);
    platform::ShowMessage("Игра завершена");
    RecordTime(game);
    game.Elapsed = 0;
    game.Host->SetMenuState(kMenuIdle);
}

}  // namespace

int GridRelation(TGame& game, int index, int other) {
    const Point a = IndexToCell(game, index);
    const Point b = IndexToCell(game, other);
    if (b.x == a.x && b.y == a.y - 1) return kAbove;
    if (b.x == a.x - 1 && b.y == a.y) return kOnTheLeft;
    if (b.x == a.x && b.y == a.y + 1) return kBelow;
    if (b.x == a.x + 1 && b.y == a.y) return kOnTheRight;
    return kNoRelation;
}

int ScreenRelation(TGame& game, Point p1, Point p2, Point q1, Point q2) {
    int relation = kNoRelation;
    if (Distance(p2, q2) < game.SnapDistance) relation = kAbove;
    if (Distance(p1, q2) < game.SnapDistance) relation = kOnTheLeft;
    if (Distance(p1, q1) < game.SnapDistance) relation = kBelow;
    if (Distance(p2, q1) < game.SnapDistance) relation = kOnTheRight;
    return relation;
}

void DropPiece(TGame& game, int index) {
    // Cutting makes 3 to 16 rows; a board without rows has nothing to snap and no step.
    if (game.Rows <= 0) return;
    // Joined neighbours lie s apart, which is one pixel less than their cells whenever the
    // cell size was rounded up: their pictures then overlap by one pixel along the joint.
    const int s = game.PicHeight / game.Rows;

    platform::ImageControl& released = PieceOf(game, index);
    // Taken once: a snap earlier in this drop moves the piece but not these corners.
    const Point p1{released.left(), released.top() + s};
    const Point p2{released.left() + s, released.top()};
    const int rotation = RotationOf(game, index);

    // Only the piece's neighbours in the grid can snap to it: those above, on the left, on the
    // right and below, which is the ascending order in which a pass over every piece meets them.
    const int count = std::min(game.Count, kMaxPieces);
    const Point cell = IndexToCell(game, index);
    const int neighbours[] = {cell.y > 1 ? index - game.Cols : 0, cell.x > 1 ? index - 1 : 0,
                              cell.x < game.Cols ? index + 1 : 0, index + game.Cols};
    for (const int j : neighbours) {
        // A piece joined to this one through others only is tested: a drop mends the link.
        if (j < 1 || j > count || game.Links[index][j] != 0) continue;
        const platform::ImageControl& other = PieceOf(game, j);
        const Point q1{other.left(), other.top()};
        const Point q2{other.left() + s, other.top() + s};
        const int sr = ScreenRelation(game, p1, p2, q1, q2);
        const int gr = GridRelation(game, index, j);
        if (sr == kNoRelation || gr == kNoRelation) continue;
        const int k = RotationOf(game, j);
        if (rotation != k) continue;
        // Each clockwise quarter turn maps above to right, right to below, below to left and
        // left to above: the grid relation turned k - 1 times is the one the board must show.
        if ((gr - k + 5) % 4 != sr % 4) continue;

        Point target{other.left(), other.top()};
        switch (sr) {
            case kAbove:
                target.y += s;
                break;
            case kOnTheLeft:
                target.x += s;
                break;
            case kBelow:
                target.y -= s;
                break;
            default:  // kOnTheRight
                target.x -= s;
                break;
        }
        MoveGroup(game, index, target.x - released.left(), target.y - released.top(), true);
        // Joined even when the offset lay in MoveGroup's dead zone and nothing moved.
        SetLink(game, j, index, 1);
    }

    // The group is shown where it snapped at once, not after the release: the end of the game
    // opens its boxes inside this release, in front of the finished picture.
    if (released.left() != p1.x || released.top() != p2.y) game.Host->repaintBoard();
    if (AllJoined(game)) EndGame(game);
}

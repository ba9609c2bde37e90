/*
 * Holds the one game record, builds its 256 hidden piece images with mouse handlers that forward
 * to the engine's piece-mouse functions, and provides clearing and index-to-cell conversions.
 * InitGame must run first, because clearing and PieceOf dereference the Board, Host and Pieces
 * that it sets.
 */
#include "engine/Game.h"

#include <cstdlib>
#include <string>

#include "engine/Groups.h"
#include "engine/PieceMouse.h"

TGame Game;

namespace {

// The events of every piece image act on the one game record: the one place in the engine that
// names it.
void OnPieceDown(platform::ImageControl& sender, platform::MouseButton button,
                 platform::ShiftState shift, int x, int y) {
    PieceMouseDown(Game, sender, button, shift, x, y);
}
void OnPieceMove(platform::ImageControl& sender, platform::ShiftState shift, int x, int y) {
    PieceMouseMove(Game, sender, shift, x, y);
}
void OnPieceUp(platform::ImageControl& sender, platform::MouseButton button,
               platform::ShiftState shift, int x, int y) {
    PieceMouseUp(Game, sender, button, shift, x, y);
}

}  // namespace

void InitGame(TGame& game, platform::Container& board, GameHost& host) {
    game.Board = &board;
    game.Host = &host;
    game.Rows = kGridSide;
    game.Cols = kGridSide;
    game.SnapDistance = 20;
    game.Level = 1;
    int n = 0;
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            // Names run from Image0 to Image255, row by row and counted from 0, one below the
            // piece index: row 2, column 1 is Image16.
            platform::ImageControl& piece = board.createImage("Image" + std::to_string(n++));
            piece.setVisible(false);
            piece.onMouseDown = OnPieceDown;
            piece.onMouseMove = OnPieceMove;
            piece.onMouseUp = OnPieceUp;
            game.Pieces[row][col] = &piece;
        }
    }
    // This needs Host, set above; the champions load comes last, so its failure leaves the board
    // ready.
    ClearBoard(game);
    LoadResults(game.Results);
}

namespace {

void ClearBoard(TGame& game, bool links) {
    game.Host->setClockEnabled(false);
    game.Elapsed = 0;
    game.Stopped = true;
    // All 16 by 16 images are hidden, not just Rows by Cols, so pieces of a larger earlier cut
    // disappear too.
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col) game.Pieces[row][col]->setVisible(false);
    for (auto& row : game.Rotation) row.fill(0);
    if (links) ClearLinks(game);
    game.Host->repaintBoard();
}

}  // namespace

void ClearBoard(TGame& game) {
    ClearBoard(game, true);
}

void ClearBoardButLinks(TGame& game) {
    ClearBoard(game, false);
}

platform::Point IndexToCell(const TGame& game, int index) {
    // With Cols 4, index 6 gives column 2, row 2.
    return {(index - 1) % game.Cols + 1, (index - 1) / game.Cols + 1};
}

int CellToIndex(const TGame& game, platform::Point cell) {
    // The inverse: cell (2, 2) with Cols 4 gives 6.
    return cell.x + (cell.y - 1) * game.Cols;
}

platform::ImageControl& PieceOf(TGame& game, int index) {
    const platform::Point cell = IndexToCell(game, index);
    return *game.Pieces[cell.y][cell.x];
}

int Distance(platform::Point p, platform::Point q) {
    return std::abs(p.x - q.x) + std::abs(p.y - q.y);
}

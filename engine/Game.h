#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/GameHost.h"
#include "platform/forms/Container.h"
#include "platform/forms/Geometry.h"
#include "platform/forms/ImageControl.h"
#include "storage/Champions.h"

// The grid of piece images: 16 rows by 16 columns, 256 pieces, indices 1..256.
inline constexpr int kGridSide = 16;
inline constexpr int kMaxPieces = kGridSide * kGridSide;

// The one game record. Arrays are indexed from 1 as the game counts: [row][col] for cells,
// [a][b] for piece indices; element 0 is unused.
struct TGame {
    std::array<std::array<int, kGridSide + 1>, kGridSide + 1> Rotation{};
    std::array<std::array<platform::ImageControl*, kGridSide + 1>, kGridSide + 1> Pieces{};
    std::array<std::array<int, kMaxPieces + 1>, kMaxPieces + 1> Links{};
    // Links as bits, for finding groups fast: bit (b - 1) % 64 of LinkBits[a][(b - 1) / 64] is
    // set where Links[a][b] > 0. SetLink, ClearLinks and loading a game keep it in step; Links
    // is written nowhere else.
    std::array<std::array<std::uint64_t, kMaxPieces / 64>, kMaxPieces + 1> LinkBits{};

    // Where piece b stands in a row of LinkBits: its word, and its bit in that word.
    static std::size_t LinkWord(int b) { return std::size_t(b - 1) / 64; }
    static std::uint64_t LinkBit(int b) { return std::uint64_t(1) << ((b - 1) % 64); }
    int Rows = 0;
    int Cols = 0;
    int Count = 0;
    int PicHeight = 0;
    int PicWidth = 0;
    bool Stopped = false;
    int Elapsed = 0;
    TResult Results;
    int Level = 0;
    int SnapDistance = 0;
    // The size the player chose: 0 "по уровню" (the level's 3 or 6 rows), else the number of
    // rows, 8..16. Read when "Перезапуск игры" cuts a game, like Level.
    int ChosenRows = 0;
    int DragX = 0;
    int DragY = 0;
    bool Dragging = false;

    // Where the pieces live and who shows them; set by InitGame.
    platform::Container* Board = nullptr;
    GameHost* Host = nullptr;
};

// The one game record. Engine functions work on the record they are given; only the piece
// images' mouse handlers, bound once by InitGame, reach this one by name. The rest of the
// engine's module state is in EngineState.h.
extern TGame Game;

// Makes the 256 hidden piece images on `board`, sets the defaults, clears the board and loads
// the champions table. A failure of the champions file is raised after everything else is set.
void InitGame(TGame& game, platform::Container& board, GameHost& host);
// Stops the clock, hides every piece, zeroes Rotation and Links, repaints.
void ClearBoard(TGame& game);
// The same, leaving Links and LinkBits as they are: for loading a game, which sets them all.
void ClearBoardButLinks(TGame& game);

// Piece index <-> cell, as x = col, y = row, with the game's Cols.
platform::Point IndexToCell(const TGame& game, int index);
int CellToIndex(const TGame& game, platform::Point cell);
// The piece image of a piece index: Pieces at the cell that IndexToCell gives.
platform::ImageControl& PieceOf(TGame& game, int index);
// Manhattan distance.
int Distance(platform::Point p, platform::Point q);

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/Game.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ComponentStream.h"

// The engine's module state besides the game record, in one place: what the rules keep from
// one call to the next, and the scratch memory of shading and turning, kept so that they
// allocate nothing once they have seen their largest piece. Global for the same reason as
// Game: there is one board, and the piece images' handlers reach it with no pointer of their
// own. Nothing in it outlives a game's meaning: ResetEngine gives it afresh.
struct EngineState {
    // Pieces that have handed a press on a white pixel to what lies beneath, by piece index;
    // cleared when a game starts and when a picture pixel is pressed.
    std::array<bool, kMaxPieces + 1> PassedThrough{};
    // True while a game is being built; the main window then hands the focus to the progress
    // window.
    bool Busy = false;
    // Where the pressed piece lay at the press, to tell a drop that moved it.
    platform::Point PressedAt;
    // The snapshot of a new game, from WriteBoard to the ReadBoard that follows it.
    std::unique_ptr<platform::RecordStream> BoardStream;
    // The one process-wide pseudo-random generator (Random.h).
    std::mt19937 Generator;

    // Pixel scratch of shading and turning, grown to the largest piece seen. They hold a
    // piece's pixels in the order of the BMP form: the bottom row first.
    std::vector<platform::Pixel> PixelBuf;
    std::vector<platform::Pixel> PixelBuf2;
    // The other bitmap of a quarter turn.
    platform::Bitmap RotationScratch;
    // Shading's rows of whiteness bits, and its per-column windows of whiteness.
    std::vector<std::uint64_t> WhiteBits;
    std::vector<std::uint16_t> ColumnWindows;
};

extern EngineState Engine;

// The game record and the engine state as they are when the program loads: every field zero,
// no board, no host, the generator at its default seed. Every test and benchmark starts here.
void ResetEngine();

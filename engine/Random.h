#pragma once

#include <cstdint>

// The one process-wide pseudo-random generator of the game, Engine.Generator. The main window
// seeds it from the clock; tests seed it with a fixed number to pin a game.
void Randomize();
void RandSeed(std::uint32_t seed);
// A uniform integer in 0..n - 1; 0 when n is 0 or less.
int Random(int n);

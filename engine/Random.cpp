#include "engine/Random.h"

#include <chrono>

#include "engine/EngineState.h"

void Randomize() {
    RandSeed(std::uint32_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void RandSeed(std::uint32_t seed) {
    Engine.Generator.seed(seed);
}

int Random(int n) {
    if (n <= 0) return 0;
    // Taken from the top bits of the draw, so the numbers do not depend on the library's
    // distribution code and a seeded game is the same everywhere.
    return int((std::uint64_t(Engine.Generator()) * std::uint64_t(n)) >> 32);
}

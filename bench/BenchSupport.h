#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/Container.h"
#include "testkit/QuietHost.h"
#include "testkit/TempDir.h"

// What the benchmarks share: the pictures the script makes, a game on a board of its own, and
// the floors that each figure is set beside.
namespace bench {

// The path of a picture made by scripts/bench.sh, in the folder named by PUZZLE_BENCH_PICTURES.
// Throws std::runtime_error when it is not there.
std::string picturePath(const std::string& name);
// The picture decoded once and kept for the run.
const platform::Bitmap& picture(const std::string& name);
// A rectangle of a picture as a picture of its own.
platform::Bitmap crop(const platform::Bitmap& source, int width, int height);

// The global Game on a board of its own, with result.txt and the player's data folder (the
// records of chosen sizes) in a temporary folder.
class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void setPicture(const platform::Bitmap& picture);
    // A new game of the picture at this level and chosen size (0: the level's rows), from a
    // seeded generator.
    void start(int level, int chosenRows = 0);
    // The bytes of the pixels of every piece of the game.
    std::size_t piecePixelBytes() const;
    int pieceSide() const;

    testkit::TempDir folder;
    platform::Container board;
    testkit::QuietHost host;

private:
    std::string dataHomeBefore_;
};

// Two buffers of `bytes` bytes, both touched, for a memcpy that meets no page fault.
class CopyFloor {
public:
    explicit CopyFloor(std::size_t bytes);
    void copy();

private:
    std::vector<std::uint8_t> from_;
    std::vector<std::uint8_t> to_;
};

// Does the work once untimed, then once for every iteration of the state. The figures are those
// of a program that has done the work before: the first touch of memory it never had costs far
// more on some machines (virtual ones that give freed memory back to their host), and that is
// the same for the work and for its floor.
template <class Work>
void timeLoop(benchmark::State& state, Work work) {
    work();
    for (auto _ : state) work();
}

// Runs a CopyFloor of `bytes` for every iteration of the state.
void runCopyFloor(benchmark::State& state, std::size_t bytes);

// Marks a benchmark as skipped when what it needs is missing, without failing the run.
void skip(benchmark::State& state, const std::exception& why);

}  // namespace bench

/*
 * Loads benchmark pictures from the folder named by an environment variable, decoding each once
 * into a map kept for the run. BenchGame points the program folder and XDG_DATA_HOME at its
 * temporary folder, resets the engine and initialises the global Game on its own board and host.
 * Its destructor resets the engine again and puts the variable back. start seeds the generator
 * before each StartGame, so repeated starts deal the same game. CopyFloor gives a memcpy floor,
 * and skip ends a benchmark whose inputs are missing.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "engine/EngineState.h"
#include "engine/Random.h"
#include "engine/StartGame.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/system/ProgramFolder.h"

namespace bench {

std::string picturePath(const std::string& name) {
    const char* folder = std::getenv("PUZZLE_BENCH_PICTURES");
    const std::string path = std::string(folder ? folder : "bench-pictures") + "/" + name;
    if (!std::filesystem::exists(path))
        throw std::runtime_error(path + " is missing: scripts/bench.sh makes it");
    return path;
}

const platform::Bitmap& picture(const std::string& name) {
    // std::map keeps references valid as entries are added, so a returned reference stays usable
    // across later calls.
    static std::map<std::string, platform::Bitmap> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end())
        found = pictures.emplace(name, platform::loadPicture(picturePath(name))).first;
    return found->second;
}

platform::Bitmap crop(const platform::Bitmap& source, int width, int height) {
    platform::Bitmap out(width, height);
    out.copyRect({0, 0, width, height}, source, {0, 0, width, height});
    return out;
}

BenchGame::BenchGame() {
    platform::setProgramFolder(folder.path());
    // An empty saved value is read as unset, and the destructor then unsets the variable.
    if (const char* before = std::getenv("XDG_DATA_HOME")) dataHomeBefore_ = before;
    ::setenv("XDG_DATA_HOME", folder.file("data").c_str(), 1);
    ResetEngine();
    InitGame(Game, board, host);
}

BenchGame::~BenchGame() {
    ResetEngine();
    if (dataHomeBefore_.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", dataHomeBefore_.c_str(), 1);
    platform::setProgramFolder("");
}

void BenchGame::setPicture(const platform::Bitmap& picture) {
    host.picture.setAutoSize(true);
    host.picture.setPicture(picture);
}

void BenchGame::start(int level, int chosenRows) {
    Game.Level = level;
    Game.ChosenRows = chosenRows;
    // Seed 1 before StartGame makes every start deal the same shuffle.
    RandSeed(1);
    StartGame(Game);
}

int BenchGame::pieceSide() const {
    // Reads piece [1][1], so a game must already be started.
    return Game.Pieces[1][1]->height();
}

std::size_t BenchGame::piecePixelBytes() const {
    const std::size_t side = std::size_t(pieceSide());
    return std::size_t(Game.Count) * side * side * sizeof(platform::Pixel);
}

// Both vectors are written at construction, so the timed copy meets pages already touched.
CopyFloor::CopyFloor(std::size_t bytes) : from_(bytes, 0x5A), to_(bytes, 0) {}

void CopyFloor::copy() {
    std::memcpy(to_.data(), from_.data(), from_.size());
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
}

void runCopyFloor(benchmark::State& state, std::size_t bytes) {
    CopyFloor floor(bytes);
    timeLoop(state, [&] { floor.copy(); });
    // state.iterations() counts only the timed loop, not timeLoop's untimed first call.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void skip(benchmark::State& state, const std::exception& why) {
    state.SkipWithError(why.what());
    for (auto _ : state) {
    }
}

}  // namespace bench

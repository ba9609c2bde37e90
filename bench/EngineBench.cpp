// The work a player waits on in the engine and the files, each beside its floor: building a
// game, shading and turning a piece, saving, keeping and loading a game, decoding a picture.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "BenchSupport.h"
#include "DecodeFloor.h"
#include "engine/BoardStream.h"
#include "engine/Cutting.h"
#include "engine/Groups.h"
#include "engine/PictureFit.h"
#include "engine/SaveLoad.h"
#include "engine/Shading.h"
#include "engine/Snapping.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/pictures/PictureLoader.h"
#include "platform/system/LargeMemory.h"
#include "storage/SizeRecords.h"

namespace {

using bench::BenchGame;

// The medium level cuts 6 rows; 8752 x 3092 is the largest picture it cuts into 96 pieces of
// the largest side the game's pixel buffers were laid out for: S = 515, H = 692.
constexpr int kMedium = 1;
constexpr int kEasy = 0;
const char* const kSmall = "640x480.jpg";
const char* const kLargest = "largest.jpg";
// A 50-megapixel phone photograph.
const char* const kPhoto = "8160x6120.jpg";
using bench::kFullHdArea;

// Pictures of chosen sizes: 16 rows of 64 make the whole grid of 256 pieces; 12 rows of 86 make
// 16 columns of a 4 : 3 picture, 192 pieces. 480 x 640 in 8 rows of 80 is a game of 48.
const char* const kSquare = "1024x1024.jpg";
const char* const kFourByThree = "1376x1032.jpg";

std::size_t piecePixelBytes(int level, const platform::Bitmap& picture, int chosenRows = 0) {
    const CutPlan plan = PlanCut(level, chosenRows, picture.width(), picture.height());
    return std::size_t(plan.Rows * plan.Cols) * std::size_t(plan.ImageSide) *
           std::size_t(plan.ImageSide) * 4;
}

// ---- Building a game: cut, shade, shuffle, snapshot ---------------------------------------

// The size of the saved game of the running game, saved once.
std::size_t savedGameBytes(BenchGame& game) {
    const std::string path = game.folder.file("size.pzl");
    SaveGame(Game, path);
    const std::size_t size = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    return size;
}

void BuildGameOf(benchmark::State& state, const platform::Bitmap& picture, bool reportSize,
                 int chosenRows = 0) {
    BenchGame game;
    game.setPicture(picture);
    bench::timeLoop(state, [&] { game.start(kMedium, chosenRows); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(game.piecePixelBytes()));
    // The saved game's size, once a run.
    if (reportSize) {
        static std::map<std::pair<int, int>, std::size_t> sizes;
        auto [at, fresh] = sizes.try_emplace({picture.width(), picture.height()}, 0);
        if (fresh) at->second = savedGameBytes(game);
        state.counters["pzl_MiB"] = double(at->second) / (1 << 20);
    }
}

void BuildGame(benchmark::State& state, const char* name) {
    try {
        BuildGameOf(state, bench::picture(name), name == std::string(kPhoto));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void BuildGameFloor(benchmark::State& state, const char* name) {
    try {
        bench::runCopyFloor(state, piecePixelBytes(kMedium, bench::picture(name)));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// A game of a chosen size: the picture and its rows.
struct SizedGame {
    const char* picture;
    int rows;
};

void BuildSizedGame(benchmark::State& state, SizedGame sized) {
    try {
        BuildGameOf(state, bench::picture(sized.picture), false, sized.rows);
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void BuildSizedGameFloor(benchmark::State& state, SizedGame sized) {
    try {
        bench::runCopyFloor(state,
                            piecePixelBytes(kMedium, bench::picture(sized.picture), sized.rows));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// ---- A photograph too large for the screen: opened reduced ---------------------------------

// What "Новая игра..." does with a photograph and the answer "Да": the header read, the size
// it is reduced to decided, and the picture decoded at the DCT scale that covers that size and
// averaged down.
platform::Bitmap openReduced(const std::string& path) {
    const platform::PictureInfo info = platform::probePicture(path);
    const std::optional<platform::Size> size =
        ReducedPictureSize({info.width, info.height}, kFullHdArea, 0);
    if (!size) throw std::runtime_error("the photograph fits the screen as it is");
    return platform::loadReducedPicture(path, size->width, size->height);
}

// The reduced photograph, made once for the run.
const platform::Bitmap& reducedPhoto() {
    static const platform::Bitmap reduced = openReduced(bench::picturePath(kPhoto));
    return reduced;
}

void OpenReducedBench(benchmark::State& state, const char* name) {
    try {
        const std::string path = bench::picturePath(name);
        platform::Size size;
        bench::timeLoop(state, [&] {
            const platform::Bitmap reduced = openReduced(path);
            size = {reduced.width(), reduced.height()};
            benchmark::DoNotOptimize(reduced.pixels().data());
        });
        state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

}  // namespace

namespace {

// libjpeg decoding the photograph at the scale the reduction decodes it at, into new memory.
void OpenReducedFloor(benchmark::State& state, const char* name) {
    try {
        bench::ReducedJpegDecodeFloor(state, bench::picturePath(name));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void BuildReducedGame(benchmark::State& state) {
    try {
        BuildGameOf(state, reducedPhoto(), true);
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void BuildReducedGameFloor(benchmark::State& state) {
    try {
        bench::runCopyFloor(state, piecePixelBytes(kMedium, reducedPhoto()));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// ---- One piece: shading and a quarter turn ------------------------------------------------

// A game whose pieces have side `side`: 640 x 480 gives 112 at the medium level and 219 at
// the easy one; three cells of 515 of the largest picture give 692.
struct PieceGame {
    int level;
    int width;
    int height;
    const char* picture;
};

PieceGame pieceGameOfSide(int side) {
    switch (side) {
        case 112:
            return {kMedium, 640, 480, kSmall};
        case 219:
            return {kEasy, 640, 480, kSmall};
        default:
            return {kMedium, 3 * 515, 6 * 515, kLargest};
    }
}

template <class Work>
void OnePiece(benchmark::State& state, int side, Work work) {
    try {
        const PieceGame setup = pieceGameOfSide(side);
        BenchGame game;
        game.setPicture(bench::crop(bench::picture(setup.picture), setup.width, setup.height));
        game.start(setup.level);
        if (game.pieceSide() != side) throw std::logic_error("the game has other pieces");
        bench::timeLoop(state, work);
        state.SetBytesProcessed(std::int64_t(state.iterations()) * side * side * 4);
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void ShadePieceBench(benchmark::State& state, int side) {
    // Shading never changes which pixels are white, so every pass does the same work.
    OnePiece(state, side, [] { ShadePiece(Game, 2, 2); });
}

void RotatePieceBench(benchmark::State& state, int side) {
    OnePiece(state, side, [] { RotatePieceImage(Game, Game.Cols + 2); });
}

void PieceFloor(benchmark::State& state, int side) {
    bench::runCopyFloor(state, std::size_t(side) * std::size_t(side) * 4);
}

// ---- The mouse on 256 pieces -----------------------------------------------------------------

// A press where 49 pieces lie on the 50th with their white top-left corners over one point of
// its picture: each hands the press on to the one beneath, and the lowest takes it. Its floor
// is the same press with the lowest piece on top.
void PressThrough(benchmark::State& state, bool throughStack) {
    try {
        BenchGame game;
        game.setPicture(bench::picture(kSquare));
        game.start(kMedium, 16);
        // No drop on the releases: only the presses count.
        Game.Stopped = true;
        const int margin = Game.Pieces[1][1]->picture().width() / 8;
        const platform::Point point{4001, 4001};
        platform::ImageControl& lowest = PieceOf(Game, 1);
        lowest.setLeft(point.x - margin - 10);
        lowest.setTop(point.y - margin - 10);
        std::vector<platform::ImageControl*> stack;
        for (int index = 100; index < 149; ++index) {
            platform::ImageControl& piece = PieceOf(Game, index);
            piece.setLeft(point.x - 1);
            piece.setTop(point.y - 1);
            stack.push_back(&piece);
        }
        const auto pile = [&] {
            game.board.bringToFront(lowest);
            if (throughStack)
                for (platform::ImageControl* piece : stack) game.board.bringToFront(*piece);
        };
        pile();
        game.board.mousePress(point, platform::MouseButton::Left, {.left = true});
        if (game.board.captured() != &lowest) throw std::logic_error("the press missed");
        game.board.mouseRelease(point, platform::MouseButton::Left, {});
        for (auto _ : state) {
            state.PauseTiming();
            pile();
            state.ResumeTiming();
            game.board.mousePress(point, platform::MouseButton::Left, {.left = true});
            state.PauseTiming();
            game.board.mouseRelease(point, platform::MouseButton::Left, {});
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// The drop of the last piece of a picture put together, a few pixels off its place beside the
// other pieces, all joined: it snaps to its neighbours and ends the game. The record of the
// size is 0 seconds, so the end asks no name and writes nothing; it does read the records.
void DropBeside(benchmark::State& state, SizedGame sized) {
    try {
        BenchGame game;
        const platform::Bitmap& picture = bench::picture(sized.picture);
        game.setPicture(sized.rows == 8 ? bench::crop(picture, 480, 640) : picture);
        game.start(kMedium, sized.rows);
        SizeRecords records;
        records.Records.push_back({Game.Rows, Game.Level, 0, "Бенчмарк"});
        storage::saveSizeRecords(records);
        const int s = Game.PicHeight / Game.Rows;
        const int last = Game.Count;
        for (int index = 1; index <= Game.Count; ++index) {
            const platform::Point cell = IndexToCell(Game, index);
            PieceOf(Game, index).setLeft((cell.x - 1) * s);
            PieceOf(Game, index).setTop((cell.y - 1) * s);
            if (index == last) continue;
            if (cell.x < Game.Cols && index + 1 != last) SetLink(Game, index, index + 1, 1);
            if (cell.y < Game.Rows && index + Game.Cols != last)
                SetLink(Game, index, index + Game.Cols, 1);
        }
        platform::ImageControl& dropped = PieceOf(Game, last);
        const platform::Point place{dropped.left(), dropped.top()};
        const auto loosen = [&] {
            for (int index = 1; index <= Game.Count; ++index) SetLink(Game, index, last, 0);
            dropped.setLeft(place.x + 3);
            dropped.setTop(place.y - 2);
            Game.Stopped = false;
        };
        loosen();
        DropPiece(Game, last);
        if (!Game.Stopped || dropped.left() != place.x) throw std::logic_error("no snap, no end");
        for (auto _ : state) {
            state.PauseTiming();
            loosen();
            state.ResumeTiming();
            DropPiece(Game, last);
        }
        state.SetLabel(std::to_string(Game.Count) + " pieces");
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// ---- Saving and loading a game -------------------------------------------------------------

constexpr std::size_t kBlock = std::size_t(1) << 20;

// A file of `size` bytes written with plain write() in blocks of a megabyte and made durable
// with fsync() before it is closed, as a saved game is.
void plainWrite(const std::string& path, std::size_t size, const std::vector<char>& block) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path);
    for (std::size_t done = 0; done < size;) {
        const std::size_t n = std::min(block.size(), size - done);
        if (::write(fd, block.data(), n) != ssize_t(n)) throw std::runtime_error("write failed");
        done += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("fsync failed");
}

// The whole file read with plain read() in blocks of a megabyte into new memory of its size:
// a load ends with the game's bytes in new memory, so its floor does too. The memory is of the
// kind the game's own large buffers take.
std::size_t plainRead(const std::string& path, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    std::vector<char, platform::LargeAllocator<char>> bytes(size);
    std::size_t total = 0;
    for (ssize_t n; total < size &&
                    (n = ::read(fd, bytes.data() + total, std::min(kBlock, size - total))) > 0;)
        total += std::size_t(n);
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
    return total;
}

// A game of the picture with a saved file of it in the game's folder.
struct SavedGame {
    explicit SavedGame(const char* name) {
        game.setPicture(bench::picture(name));
        game.start(kMedium);
        // Some pieces joined, as in a game in play.
        SetLink(Game, 1, 2, 1);
        SetLink(Game, 1, 1 + Game.Cols, 1);
        path = game.folder.file("bench.pzl");
        SaveGame(Game, path);
        size = std::filesystem::file_size(path);
    }
    BenchGame game;
    std::string path;
    std::size_t size = 0;
};

void SaveGameBench(benchmark::State& state, const char* name) {
    try {
        SavedGame saved(name);
        bench::timeLoop(state, [&] { SaveGame(Game, saved.path); });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(saved.size));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void SaveGameFloor(benchmark::State& state, const char* name) {
    try {
        SavedGame saved(name);
        const std::vector<char> block(kBlock, 'x');
        const std::string path = saved.game.folder.file("plain.bin");
        bench::timeLoop(state, [&] { plainWrite(path, saved.size, block); });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(saved.size));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void LoadGameBench(benchmark::State& state, const char* name) {
    try {
        SavedGame saved(name);
        bench::timeLoop(state, [&] { LoadGame(Game, saved.path); });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(saved.size));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void LoadGameFloor(benchmark::State& state, const char* name) {
    try {
        SavedGame saved(name);
        bench::timeLoop(state,
                        [&] { benchmark::DoNotOptimize(plainRead(saved.path, saved.size)); });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(saved.size));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// ---- Keeping the running game for the next start -------------------------------------------

// The medium game of the reduced photograph, a few pieces joined, as in a game in play.
struct ReducedGameInPlay {
    ReducedGameInPlay() {
        game.setPicture(reducedPhoto());
        game.start(kMedium);
        SetLink(Game, 1, 2, 1);
        SetLink(Game, 1, 1 + Game.Cols, 1);
    }
    // The game's pixels: its pieces' and its picture's.
    std::size_t pixelBytes() const {
        return game.piecePixelBytes() + game.host.picture.picture().pixels().size() * 4;
    }
    BenchGame game;
};

// What the main thread does to keep the game: the copy the keeper's thread writes from. It is
// let go on that thread, so its end is not timed here.
void KeepGameBench(benchmark::State& state) {
    try {
        ReducedGameInPlay playing;
        CopyBoard(Game).reset();
        for (auto _ : state) {
            std::unique_ptr<storage::BoardCopy> copy = CopyBoard(Game);
            benchmark::DoNotOptimize(copy.get());
            state.PauseTiming();
            copy.reset();
            state.ResumeTiming();
        }
        state.SetBytesProcessed(std::int64_t(state.iterations()) *
                                std::int64_t(playing.pixelBytes()));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

void KeepGameFloor(benchmark::State& state) {
    try {
        ReducedGameInPlay playing;
        bench::runCopyFloor(state, playing.pixelBytes());
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// What the keeper's thread does with the copy: the whole saved game through the safe write.
void KeepGameWriteBench(benchmark::State& state) {
    try {
        ReducedGameInPlay playing;
        const std::unique_ptr<storage::BoardCopy> copy = CopyBoard(Game);
        const std::string path = playing.game.folder.file("kept.pzl");
        bench::timeLoop(state, [&] { storage::saveBoardFile(*copy, path); });
        state.SetBytesProcessed(std::int64_t(state.iterations()) *
                                std::int64_t(std::filesystem::file_size(path)));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// The same bytes, the saved game read into memory beforehand, written with plain write() in
// blocks of a megabyte and made durable with fsync().
void KeepGameWriteFloor(benchmark::State& state) {
    try {
        ReducedGameInPlay playing;
        const std::string kept = playing.game.folder.file("kept.pzl");
        SaveGame(Game, kept);
        const std::vector<std::uint8_t> bytes = platform::readWholeFile(kept);
        const std::string path = playing.game.folder.file("plain.bin");
        bench::timeLoop(state, [&] {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) throw std::runtime_error("cannot create " + path);
            for (std::size_t done = 0; done < bytes.size();) {
                const std::size_t n = std::min(kBlock, bytes.size() - done);
                if (::write(fd, bytes.data() + done, n) != ssize_t(n))
                    throw std::runtime_error("write failed");
                done += n;
            }
            if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("fsync failed");
        });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// ---- Decoding a picture ---------------------------------------------------------------------

void DecodeBench(benchmark::State& state, const char* name) {
    try {
        const auto bytes = platform::readWholeFile(bench::picturePath(name));
        const bool jpeg = bytes.size() > 2 && bytes[0] == 0xFF;
        std::size_t pixels = 0;
        bench::timeLoop(state, [&] {
            const platform::Bitmap bitmap =
                jpeg ? platform::decodeJpeg(bytes) : platform::decodeBmp(bytes);
            pixels = bitmap.pixels().size();
            benchmark::DoNotOptimize(bitmap.pixels().data());
        });
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pixels) * 4);
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

// A BMP has no library of its own to decode it: its floor is one memcpy of the decoded pixels
// into new memory, as a decoded picture is new memory.
void DecodeFloor(benchmark::State& state, const char* name) {
    try {
        const std::string path = bench::picturePath(name);
        if (path.ends_with(".jpg")) {
            bench::JpegDecodeFloor(state, path);
        } else {
            const platform::Bitmap& bitmap = bench::picture(name);
            const std::size_t bytes = bitmap.pixels().size() * 4;
            bench::timeLoop(state, [&] {
                std::vector<char, platform::LargeAllocator<char>> copy(bytes);
                std::memcpy(copy.data(), bitmap.pixels().data(), bytes);
                benchmark::DoNotOptimize(copy.data());
            });
            state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
        }
    } catch (const std::exception& e) {
        bench::skip(state, e);
    }
}

template <class Work, class Arg>
void pair(const std::string& name, Work work, Work floor, Arg arg) {
    benchmark::RegisterBenchmark(name.c_str(), work, arg)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/floor").c_str(), floor, arg)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    pair("BuildGame/medium_640x480", BuildGame, BuildGameFloor, kSmall);
    pair("BuildGame/medium_8752x3092", BuildGame, BuildGameFloor, kLargest);
    // The photograph before (taken whole) and after "Да" (reduced to fit a 1920 x 1080 screen).
    pair("BuildGame/medium_8160x6120_whole", BuildGame, BuildGameFloor, kPhoto);
    pair("OpenPicture/jpeg_8160x6120_reduced", OpenReducedBench, OpenReducedFloor, kPhoto);
    benchmark::RegisterBenchmark("BuildGame/medium_8160x6120_reduced", BuildReducedGame)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BuildGame/medium_8160x6120_reduced/floor", BuildReducedGameFloor)
        ->Unit(benchmark::kMillisecond);
    for (int side : {112, 219, 692})
        pair("ShadePiece/H" + std::to_string(side), ShadePieceBench, PieceFloor, side);
    for (int side : {112, 692})
        pair("RotatePieceImage/H" + std::to_string(side), RotatePieceBench, PieceFloor, side);
    // Games of a chosen size: 256 pieces of a square picture, 192 of a 4 : 3 one.
    pair("BuildGame/16x16_1024x1024", BuildSizedGame, BuildSizedGameFloor, SizedGame{kSquare, 16});
    pair("BuildGame/12x16_1376x1032", BuildSizedGame, BuildSizedGameFloor,
         SizedGame{kFourByThree, 12});
    benchmark::RegisterBenchmark("PressThrough/49_white_onto_the_50th_of_256", PressThrough, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PressThrough/49_white_onto_the_50th_of_256/floor", PressThrough,
                                 false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DropPiece/beside_255", DropBeside, SizedGame{kSquare, 16})
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DropPiece/beside_255/floor", DropBeside, SizedGame{kSquare, 8})
        ->Unit(benchmark::kMillisecond);
    pair("SaveGame/48_pieces", SaveGameBench, SaveGameFloor, kSmall);
    pair("SaveGame/96_large_pieces", SaveGameBench, SaveGameFloor, kLargest);
    benchmark::RegisterBenchmark("KeepGame/medium_8160x6120_reduced", KeepGameBench)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeepGame/medium_8160x6120_reduced/floor", KeepGameFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeepGameWrite/medium_8160x6120_reduced", KeepGameWriteBench)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("KeepGameWrite/medium_8160x6120_reduced/floor", KeepGameWriteFloor)
        ->Unit(benchmark::kMillisecond);
    pair("LoadGame/48_pieces", LoadGameBench, LoadGameFloor, kSmall);
    pair("LoadGame/96_large_pieces", LoadGameBench, LoadGameFloor, kLargest);
    pair("DecodePicture/jpeg_640x480", DecodeBench, DecodeFloor, "640x480.jpg");
    pair("DecodePicture/jpeg_6000x4000", DecodeBench, DecodeFloor, "6000x4000.jpg");
    pair("DecodePicture/jpeg_8160x6120", DecodeBench, DecodeFloor, kPhoto);
    pair("DecodePicture/bmp_640x480", DecodeBench, DecodeFloor, "640x480.bmp");
    pair("DecodePicture/bmp_6000x4000", DecodeBench, DecodeFloor, "6000x4000.bmp");

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

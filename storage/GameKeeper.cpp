#include "storage/GameKeeper.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/forms/Stream.h"
#include "platform/system/PlayerFolders.h"
#include "storage/FilePlaces.h"

namespace storage {

namespace {

// Thrown into a write that is no longer wanted.
struct GivenUp {};

// The folder, made when it is missing; a folder that cannot be made shows when it is written.
const std::string& madeFolder(const std::string& folder) {
    platform::makePlayerFolders(folder);
    return folder;
}

// The reason a file operation failed, with the system's words for it where the message has none.
std::string reasonOf(const std::exception& error) {
    std::string reason = error.what();
    if (const auto* file = dynamic_cast<const platform::FileError*>(&error)) {
        const std::string system = std::strerror(file->errorNumber());
        if (file->errorNumber() != 0 && reason.find(system) == std::string::npos)
            reason += ". " + system;
    }
    return reason;
}

void say(const std::string& text) {
    std::fprintf(stderr, "vexlo-puzzle: %s\n", text.c_str());
}

// Removes a file; one that is not there, or whose folder is not, is removed already.
void removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR)
        throw platform::FileError("Cannot remove file \"" + path + "\". " + std::strerror(errno),
                                  errno);
}

// The temporary files of writes that a kill cut short: the name of a kept file, a dot and the
// six characters the safe write adds.
bool leftByAKill(const std::string& name) {
    for (const char* kept : {kKeptGameFile, kKeptLevelFile}) {
        const std::string prefix = std::string(kept) + ".";
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
            name.find('.', prefix.size()) == std::string::npos)
            return true;
    }
    return false;
}

std::optional<int> readLevel(const std::string& path) {
    try {
        const std::vector<std::uint8_t> bytes = platform::readWholeFile(path);
        const std::string text(bytes.begin(), bytes.end());
        if (text == "0\n" || text == "1\n" || text == "2\n") return text[0] - '0';
    } catch (const platform::PlatformError&) {
    }
    return std::nullopt;
}

}  // namespace

GameKeeper::GameKeeper(std::string folder, CopyGame copyGame, Failure onFirstFailure, Clock clock)
    : folder_(std::move(folder)),
      copyGame_(std::move(copyGame)),
      onFirstFailure_(std::move(onFirstFailure)),
      clock_(std::move(clock)),
      lock_(madeFolder(folder_)) {
    if (!owner()) {
        say("another copy of the game keeps its game in " + folder_ + "; this one keeps none");
        return;
    }
    if (lock_.state() != platform::FolderLock::State::Held) return;
    // No other program writes here: what a write cut short by a kill left behind goes.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (leftByAKill(entry.path().filename().string())) std::filesystem::remove(entry, error);
    levelWritten_ = readLevel(levelPath());
}

GameKeeper::~GameKeeper() = default;

std::string GameKeeper::gamePath() const {
    return folder_ + "/" + kKeptGameFile;
}

std::string GameKeeper::levelPath() const {
    return folder_ + "/" + kKeptLevelFile;
}

std::optional<GameKeeper::Kept> GameKeeper::keptGame() const {
    if (!owner()) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(gamePath(), error)) return std::nullopt;
    return Kept{gamePath(), readLevel(levelPath())};
}

void GameKeeper::setAside(const std::string& reason) {
    const std::string damaged = gamePath() + kDamagedSuffix;
    if (::rename(gamePath().c_str(), damaged.c_str()) == 0)
        say("the kept game " + gamePath() + " cannot be read (" + reason + "); it is now " +
            damaged);
    else
        say("the kept game " + gamePath() + " cannot be read (" + reason +
            ") nor moved aside: " + std::strerror(errno));
}

void GameKeeper::gameStarted() {
    if (!owner()) return;
    running_ = true;
    keep(true);
}

void GameKeeper::gameResumed() {
    if (!owner()) return;
    running_ = true;
    changed_ = false;
    lastKept_ = clock_();
    playedSinceKept_ = 0;
}

void GameKeeper::gameChanged() {
    if (!running_) return;
    changed_ = true;
    keepIfDue();
}

void GameKeeper::secondPlayed() {
    if (!running_) return;
    if (++playedSinceKept_ >= kMostSecondsOfPlay)
        keep(false);
    else
        keepIfDue();
}

std::chrono::steady_clock::duration GameKeeper::leastGap() const {
    const std::chrono::steady_clock::duration written(lastWriteTime_.load());
    return std::max<std::chrono::steady_clock::duration>(kLeastGap, kGapPerWrite * written);
}

std::optional<std::chrono::milliseconds> GameKeeper::keepDueIn() const {
    if (!running_ || !changed_) return std::nullopt;
    const auto since = clock_() - lastKept_;
    const auto gap = leastGap();
    if (since >= gap) return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(gap - since);
}

void GameKeeper::keepIfDue() {
    if (running_ && changed_ && clock_() - lastKept_ >= leastGap()) keep(false);
}

void GameKeeper::gameEnded() {
    if (!owner()) return;
    running_ = false;
    changed_ = false;
    writer_.cancelRunning();
    writer_.post([this](const std::atomic<bool>&) { remove(); });
}

void GameKeeper::keepAndWait() {
    if (running_) keep(false);
    writer_.waitIdle();
}

void GameKeeper::keep(bool newGame) {
    GameToKeep game;
    try {
        game = copyGame_();
    } catch (const std::exception& error) {
        // Called from within the game's commands, which must not fail for it.
        fail(reasonOf(error));
        return;
    }
    lastKept_ = clock_();
    changed_ = false;
    playedSinceKept_ = 0;
    // A job is copied as it is handed on, so the board goes in a shared pointer.
    std::shared_ptr<const BoardCopy> board = std::move(game.board);
    writer_.post([this, board = std::move(board), level = game.level,
                  newGame](const std::atomic<bool>& cancelled) mutable {
        write(*board, level, newGame, cancelled);
    });
}

void GameKeeper::write(const BoardCopy& board, int level, bool newGame,
                       const std::atomic<bool>& cancelled) {
    try {
        if (int error = platform::makePlayerFolders(folder_); error != 0)
            throw platform::FileError(
                "Cannot create folder \"" + folder_ + "\". " + std::strerror(error), error);
        // The game before a new one goes first, so that it never comes back under the new
        // game's level; a game that goes on is kept under the level it now plays under, which
        // counts for it from now on, whichever of the two files a kill leaves new.
        if (newGame) removeFile(gamePath());
        if (levelWritten_ != level) {
            levelWritten_.reset();
            platform::FileStream file = platform::FileStream::create(levelPath());
            const std::string text = std::to_string(level) + "\n";
            file.writeBuffer(text.data(), text.size());
            file.commit();
            levelWritten_ = level;
        }
        const auto started = std::chrono::steady_clock::now();
        saveBoardFile(board, gamePath(), [&] {
            if (cancelled) throw GivenUp{};
        });
        lastWriteTime_ = (std::chrono::steady_clock::now() - started).count();
    } catch (const GivenUp&) {
    } catch (const std::exception& error) {
        fail(reasonOf(error));
    }
}

void GameKeeper::remove() {
    try {
        removeFile(gamePath());
        removeFile(levelPath());
        levelWritten_.reset();
    } catch (const std::exception& error) {
        fail(reasonOf(error));
    }
}

void GameKeeper::fail(const std::string& reason) {
    say("the game cannot be kept in " + folder_ + ": " + reason);
    if (failedBefore_.exchange(true)) return;
    if (onFirstFailure_) onFirstFailure_(reason);
}

}  // namespace storage

#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/system/FolderLock.h"
#include "platform/system/LatestJobThread.h"
#include "storage/BoardFile.h"

namespace storage {

// What is kept of the running game at one moment: the whole board and the level it plays
// under.
struct GameToKeep {
    std::unique_ptr<BoardCopy> board;
    int level = 0;
};

// Keeps the running game in a folder (the player's state folder) so that the next start finds
// it: the game as a saved game (kKeptGameFile) and its level beside it (kKeptLevelFile). The
// game is copied on the calling thread, which is cheap as the copy shares the pictures' pixels,
// and written on a thread of the keeper's own through the safe write, so the last kept game is
// whole at every moment, a kill included. One program at a time keeps the games of a folder:
// the first holds a lock on it, and a program started while it runs keeps no game and leaves
// the kept game alone.
//
// When it is kept: at the start of a game; after a change (a drop that moved a piece, a turn,
// a new level), at most once a second, so a change less than a second after the last write waits
// for the rest of the second (keepDueIn, keepIfDue); after 60 seconds of play since the last
// write; and at the end of the program (keepAndWait). The end of a game removes it. A game so
// large that its write takes more than a quarter of a second is kept after a change at most
// once in four times that long, so that the disk is never busy with it more than a quarter of
// the time; 60 seconds of play still keep it.
//
// A write that fails leaves the last whole kept game as it was and the game plays on: the
// reason goes to the standard error stream, and the first failure of a run to onFirstFailure
// too, which is called on the keeper's thread (or on the calling thread, when the copy fails).
class GameKeeper {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using CopyGame = std::function<GameToKeep()>;
    using Failure = std::function<void(const std::string& reason)>;

    static constexpr std::chrono::seconds kLeastGap{1};
    static constexpr int kGapPerWrite = 4;
    static constexpr int kMostSecondsOfPlay = 60;

    // Makes the folder when it is missing and tries its lock. `copyGame` copies the running game
    // whenever it is to be kept.
    GameKeeper(std::string folder, CopyGame copyGame, Failure onFirstFailure,
               Clock clock = std::chrono::steady_clock::now);
    // Writes what is waiting to be written, then ends the keeper's thread.
    ~GameKeeper();
    GameKeeper(const GameKeeper&) = delete;
    GameKeeper& operator=(const GameKeeper&) = delete;

    // False while another program keeps the games of the folder: this one then does nothing.
    bool owner() const { return lock_.state() != platform::FolderLock::State::HeldElsewhere; }
    const std::string& folder() const { return folder_; }
    std::string gamePath() const;
    std::string levelPath() const;

    // The game a run before kept, for this program to resume: its file and, when it can be
    // read, the level it played under (0..2).
    struct Kept {
        std::string path;
        std::optional<int> level;
    };
    std::optional<Kept> keptGame() const;
    // The kept game could not be read: it goes aside, beside itself with kDamagedSuffix, and the
    // reason to the standard error stream.
    void setAside(const std::string& reason);

    // A game has started: it is kept at once.
    void gameStarted();
    // The kept game has been loaded and runs on: it is kept again from now on.
    void gameResumed();
    // The game has changed: kept now, or once a second has passed since the last write.
    void gameChanged();
    // A second of play: kept when a change is due or 60 seconds have passed since the last write.
    void secondPlayed();
    // How long until a change that waits is due; nothing when none waits.
    std::optional<std::chrono::milliseconds> keepDueIn() const;
    void keepIfDue();
    // The game has ended: the kept game is removed, and a write under way given up.
    void gameEnded();
    // The program ends: the running game is kept, and this returns once everything is written.
    void keepAndWait();
    // Returns once everything given to the keeper's thread is done.
    void waitIdle() { writer_.waitIdle(); }

private:
    // The least time from one write after a change to the next.
    std::chrono::steady_clock::duration leastGap() const;
    void keep(bool newGame);
    // On either thread.
    void fail(const std::string& reason);
    // On the keeper's thread.
    void write(const BoardCopy& board, int level, bool newGame, const std::atomic<bool>& cancelled);
    void remove();

    std::string folder_;
    CopyGame copyGame_;
    Failure onFirstFailure_;
    Clock clock_;
    platform::FolderLock lock_;

    // Of the calling thread.
    bool running_ = false;  // a game runs, and is kept
    bool changed_ = false;  // a change waits to be kept
    std::chrono::steady_clock::time_point lastKept_{};
    int playedSinceKept_ = 0;

    // Of the keeper's thread once it runs.
    std::optional<int> levelWritten_;  // the level the file beside the game holds
    // Of either thread.
    std::atomic<bool> failedBefore_{false};
    // How long the last whole write took, for the calling thread to read.
    std::atomic<std::chrono::steady_clock::rep> lastWriteTime_{0};

    platform::LatestJobThread writer_;  // last: its jobs use everything above
};

}  // namespace storage

#pragma once

#include <string>

namespace platform {

// An exclusive lock on a folder (flock) for as long as the object lives. Another process, or
// another lock in this one, cannot hold it at the same time; the system lets it go however the
// process ends, a kill included.
class FolderLock {
public:
    enum class State {
        Held,           // this object holds the lock
        HeldElsewhere,  // another holds it
        Unavailable,    // the folder cannot be opened or locked (missing, or no locks there)
    };

    // Tries once, without waiting.
    explicit FolderLock(const std::string& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace platform

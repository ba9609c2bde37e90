/*
 * Holds an exclusive, non-blocking flock on a folder for the object's lifetime. The open
 * descriptor is the lock, so closing it in the destructor releases it, and a failed attempt closes
 * it at once.
 */
#include "platform/system/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FolderLock::FolderLock(const std::string& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int result;
    do {
        // The call is retried only when a signal interrupts it; a lock held elsewhere fails at
        // once with EWOULDBLOCK.
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return;
    }
    state_ = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    // Closing the folder lets the lock go.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform

#include "platform/system/SafeWrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"

namespace platform {

namespace {

// As many links as the system follows in one name before it reports a loop.
constexpr int kMaxLinks = 40;

FileError createError(const std::string& path, int error) {
    return FileError(formatMessage("Cannot create file \"%s\". %s", {path, std::strerror(error)}),
                     error);
}

// An open file that is closed unless it is handed on.
class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The name `path` stands for once its symbolic links are followed: the file that is really
// written. A link to a file that does not exist yet gives the name that file will have.
std::string followLinks(const std::string& path) {
    std::string name = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
        if (links == kMaxLinks) throw createError(path, ELOOP);
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length < 0) throw createError(path, errno);
        if (length == 0 || std::size_t(length) == target.size())
            throw createError(path, ENAMETOOLONG);
        target.resize(std::size_t(length));
        // A relative link is read from the folder that holds it.
        const std::size_t slash = name.rfind('/');
        name = target.front() == '/' || slash == std::string::npos
                   ? target
                   : name.substr(0, slash + 1) + target;
    }
}

// The new file takes the old one's place: its owner and group where this user may give them
// (root may; others may keep a group they belong to), then its permission bits, which a change
// of owner would otherwise trim. The set-user and set-group bits are not carried over to new
// content, as writing into such a file clears them.
void takeOverProtections(int fd, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // The file stays this user's, as any file the user creates.
    }
    ::fchmod(fd, old.st_mode & 0777);
}

// A file new under its name gets the usual permissions; mkostemp makes it private.
void giveUsualMode(int fd) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

void makeBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

}  // namespace

SafeWrite::SafeWrite(const std::string& path) : target_(followLinks(path)) {
    // The file opened as it stands says whether this user may write it, with open's reason,
    // and serves to write in place. Without waiting: a pipe with no reader is refused.
    OwnedFd existing(::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!existing && errno != ENOENT) throw createError(path, errno);
    struct stat old {};
    if (existing && ::fstat(existing.get(), &old) != 0) throw createError(path, errno);
    if (existing && !S_ISREG(old.st_mode)) {
        plainFile_ = false;
        fd_ = existing.release();
        makeBlocking(fd_);
        return;
    }
    std::string pattern = target_ + ".XXXXXX";
    const int temp = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (temp < 0) {
        const int error = errno;
        if (!existing) throw createError(path, error);
        fd_ = existing.release();
        makeBlocking(fd_);
        return;
    }
    fd_ = temp;
    tempPath_ = std::move(pattern);
    if (existing)
        takeOverProtections(fd_, old);
    else
        giveUsualMode(fd_);
}

SafeWrite::SafeWrite(SafeWrite&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      tempPath_(std::exchange(other.tempPath_, {})),
      plainFile_(other.plainFile_) {}

SafeWrite::~SafeWrite() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void SafeWrite::commit(std::int64_t length) {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    int error = 0;
    if (plainFile_) {
        if ((inPlace() && ::ftruncate(fd, length) != 0) || ::fsync(fd) != 0) error = errno;
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !inPlace() && ::rename(tempPath_.c_str(), target_.c_str()) != 0)
        error = errno;
    if (error != 0) throw FileError(kStreamWriteError, error);
    tempPath_.clear();
}

}  // namespace platform

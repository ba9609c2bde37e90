#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The writing end of a file created for writing. The bytes go to a temporary file beside the
// file they replace and take its name only on commit, so a write that fails never damages a
// file that was there before. The player's protections hold as they would for the file
// opened for writing:
// - a file the player may not write is refused, with the reason open gives for it;
// - the new file gets the old file's permission bits, and its owner and group where the
//   system allows;
// - a symbolic link is followed: the file it names is replaced, beside itself, and the link
//   stays;
// - a folder is refused ("Is a directory");
// - a file beside which no new file can be made, but which the player may write, is written in
//   place, as is anything that is not a plain file (a device, a pipe).
class SafeWrite {
public:
    // Throws FileError("Cannot create file \"<path>\". <reason>").
    explicit SafeWrite(const std::string& path);
    SafeWrite(SafeWrite&& other) noexcept;
    SafeWrite& operator=(SafeWrite&&) = delete;
    // An uncommitted temporary file is removed; a file written in place keeps what reached it.
    ~SafeWrite();

    int fd() const { return fd_; }
    bool inPlace() const { return tempPath_.empty(); }

    // Makes the first `length` bytes written the file: flushes them to disk and renames the
    // temporary file over the old one, or, in place, cuts the file there. Throws
    // FileError("Stream write error") when that fails; a temporary file then goes, and the old
    // file stays whole.
    void commit(std::int64_t length);

private:
    int fd_ = -1;
    std::string target_;    // the file replaced, links followed
    std::string tempPath_;  // empty when writing in place
    bool plainFile_ = true;
};

}  // namespace platform

/*
 * Implements the byte streams: a memory stream over a vector it grows on write, and a file stream
 * over a POSIX descriptor, either opened for reading or taken from a SafeWrite for creating. The
 * base class's readBuffer and writeBuffer turn the streams' partial counts into the stream error
 * texts. A created file records the furthest byte written, so startWritingBack can hint the disk
 * and commit can hand the writer the final length.
 */
#include "platform/forms/Stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/forms/PlatformError.h"

namespace platform {

void Stream::readBuffer(void* buffer, std::size_t count) {
    // A count of zero never calls read, so it cannot fail.
    if (count != 0 && read(buffer, count) != count) throw PlatformError(kStreamReadError);
}

std::size_t Stream::readWithAhead(void* buffer, std::size_t count, void* ahead,
                                  std::size_t aheadCount) {
    readBuffer(buffer, count);
    // Only the first part is insisted on; the ahead part may come back short or empty.
    return read(ahead, aheadCount);
}

void Stream::writeBuffer(const void* buffer, std::size_t count) {
    if (count != 0 && write(buffer, count) != count) throw PlatformError(kStreamWriteError);
}

std::size_t MemoryStream::read(void* buffer, std::size_t count) {
    // A position set past the end leaves nothing available, so read returns 0.
    const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
    const std::size_t n = count < available ? count : available;
    if (n != 0) std::memcpy(buffer, data_.data() + position_, n);
    position_ += n;
    return n;
}

std::size_t MemoryStream::write(const void* buffer, std::size_t count) {
    if (count == 0) return 0;
    // Writing past the end grows the block; resize zero-fills any gap between the old end and the
    // position.
    if (position_ + count > data_.size()) data_.resize(position_ + count);
    std::memcpy(data_.data() + position_, buffer, count);
    position_ += count;
    return count;
}

void MemoryStream::setPosition(std::int64_t position) {
    // Negative positions clamp to 0; a position past the end is kept, and the next write fills up
    // to it.
    position_ = position < 0 ? 0 : std::size_t(position);
}

void MemoryStream::clear() {
    data_.clear();
    position_ = 0;
}

std::vector<std::uint8_t> MemoryStream::release() {
    position_ = 0;
    return std::exchange(data_, {});
}

namespace {

std::string systemReason(int error) {
    return std::strerror(error);
}

}  // namespace

FileStream::FileStream(FileStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      writer_(std::move(other.writer_)),
      writtenEnd_(other.writtenEnd_),
      writingBackFrom_(other.writingBackFrom_) {}

FileStream::~FileStream() {
    // A writer closes its own file.
    if (!writer_ && fd_ >= 0) ::close(fd_);
}

FileStream FileStream::openRead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        throw FileError(formatMessage("Cannot open file \"%s\". %s", {path, systemReason(EISDIR)}),
                        EISDIR);
    }
    if (fd < 0) {
        // errno is saved before formatMessage and strerror run, since they may change it.
        const int error = errno;
        throw FileError(formatMessage("Cannot open file \"%s\". %s", {path, systemReason(error)}),
                        error);
    }
    return FileStream(fd);
}

FileStream FileStream::create(const std::string& path) {
    return FileStream(SafeWrite(path));
}

std::size_t FileStream::read(void* buffer, std::size_t count) {
    std::size_t done = 0;
    auto* bytes = static_cast<char*>(buffer);
    while (done < count) {
        const ssize_t n = ::read(fd_, bytes + done, count - done);
        // An interrupted call is retried; end of file or an error stops the loop with what was
        // read so far.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    return done;
}

std::size_t FileStream::readWithAhead(void* buffer, std::size_t count, void* ahead,
                                      std::size_t aheadCount) {
    // One readv fills `buffer` and then `ahead`; the parts are advanced by hand after each short
    // read.
    iovec parts[2] = {{buffer, count}, {ahead, aheadCount}};
    iovec* next = parts;
    iovec* const end = parts + 2;
    // Skips parts with nothing left to fill, so a zero `count` starts straight on `ahead`.
    const auto passFilled = [&] {
        while (next != end && next->iov_len == 0) ++next;
    };
    std::size_t done = 0;
    for (passFilled(); next != end;) {
        const ssize_t n = ::readv(fd_, next, int(end - next));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
        // With count 10 and aheadCount 100, a readv of 15 empties the first part and moves the
        // second on by 5, leaving 95 to fill.
        for (std::size_t left = std::size_t(n); left != 0; passFilled()) {
            const std::size_t step = std::min(left, next->iov_len);
            next->iov_base = static_cast<char*>(next->iov_base) + step;
            next->iov_len -= step;
            left -= step;
        }
    }
    // Only `buffer` must be full; the result is what landed in `ahead`.
    if (done < count) throw PlatformError(kStreamReadError);
    return done - count;
}

std::size_t FileStream::write(const void* buffer, std::size_t count) {
    std::size_t done = 0;
    const auto* bytes = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = ::write(fd_, bytes + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += std::size_t(n);
    }
    // The highest end reached is kept even after seeking back, and commit uses it as the file's
    // length.
    if (done != 0) writtenEnd_ = std::max(writtenEnd_, position());
    return done;
}

std::int64_t FileStream::position() const {
    return ::lseek(fd_, 0, SEEK_CUR);
}

void FileStream::setPosition(std::int64_t position) {
    ::lseek(fd_, position, SEEK_SET);
}

std::int64_t FileStream::size() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? info.st_size : 0;
}

void FileStream::startWritingBack() {
    // Nothing written since the last hint, or a file only read, asks for nothing.
    if (!writer_ || writtenEnd_ <= writingBackFrom_) return;
    // Only a hint: where the system cannot, commit() writes it all.
    ::sync_file_range(fd_, writingBackFrom_, writtenEnd_ - writingBackFrom_, SYNC_FILE_RANGE_WRITE);
    writingBackFrom_ = writtenEnd_;
}

void FileStream::commit() {
    if (!writer_) return;
    // Cleared first, so the stream holds no descriptor once the writer commits, even when that
    // commit throws.
    fd_ = -1;
    writer_->commit(writtenEnd_);
}

std::vector<std::uint8_t> readWholeFile(const std::string& path) {
    FileStream file = FileStream::openRead(path);
    std::vector<std::uint8_t> data;
    const std::int64_t size = file.size();
    // The size only reserves room: reading goes on until read gives 0, so a file reported as empty
    // is still read whole.
    if (size > 0) data.reserve(std::size_t(size));
    std::uint8_t chunk[1 << 16];
    for (std::size_t n; (n = file.read(chunk, sizeof chunk)) != 0;)
        data.insert(data.end(), chunk, chunk + n);
    return data;
}

}  // namespace platform

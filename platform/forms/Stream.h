#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/system/SafeWrite.h"

namespace platform {

// A positioned byte stream. read and write move as much as they can and say how much;
// readBuffer and writeBuffer insist on all of it and raise the stream's error texts.
class Stream {
public:
    virtual ~Stream() = default;

    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    virtual std::size_t write(const void* buffer, std::size_t count) = 0;
    virtual std::int64_t position() const = 0;
    virtual void setPosition(std::int64_t position) = 0;
    virtual std::int64_t size() const = 0;

    // Throws PlatformError("Stream read error") when fewer bytes are there.
    void readBuffer(void* buffer, std::size_t count);
    // Reads `count` bytes into `buffer`, as readBuffer does, then as many more as the stream
    // holds, up to `aheadCount`, into `ahead`, and says how many went there. A file does both
    // in one call to the system.
    virtual std::size_t readWithAhead(void* buffer, std::size_t count, void* ahead,
                                      std::size_t aheadCount);
    // Throws PlatformError("Stream write error") when fewer bytes could be written.
    void writeBuffer(const void* buffer, std::size_t count);
};

// A stream over a growable block of memory.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t position() const override { return std::int64_t(position_); }
    void setPosition(std::int64_t position) override;
    std::int64_t size() const override { return std::int64_t(data_.size()); }

    void clear();
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::vector<std::uint8_t> release();

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
};

// A file that could not be opened, created or committed: the player's text as before, and the
// system's error number for callers that report by code.
class FileError : public PlatformError {
public:
    FileError(const std::string& message, int errorNumber)
        : PlatformError(message), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// A file, opened for reading or created for writing. A created file is written safely (see
// SafeWrite): under a temporary name beside the file it replaces, taking its real name only on
// commit(), with the player's protections kept.
class FileStream final : public Stream {
public:
    // Throws FileError("Cannot open file \"<path>\". <reason>").
    static FileStream openRead(const std::string& path);
    // Throws FileError("Cannot create file \"<path>\". <reason>"), for a file the player may
    // not write and for a folder too.
    static FileStream create(const std::string& path);

    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&&) = delete;
    ~FileStream() override;

    std::size_t read(void* buffer, std::size_t count) override;
    std::size_t write(const void* buffer, std::size_t count) override;
    std::int64_t position() const override;
    void setPosition(std::int64_t position) override;
    std::int64_t size() const override;
    std::size_t readWithAhead(void* buffer, std::size_t count, void* ahead,
                              std::size_t aheadCount) override;

    // Asks the system to start writing to the disk what has been written so far and not yet
    // started, without waiting for it, so that a long write keeps the disk busy while it makes
    // its next bytes and commit() has little left to wait for.
    void startWritingBack();
    // Flushes a created file to disk and gives it its real name, its length being the end of
    // what was written. Throws FileError("Stream write error") when that fails; the old file
    // then stays whole, unless it was being written in place.
    void commit();

private:
    explicit FileStream(int readFd) : fd_(readFd) {}
    explicit FileStream(SafeWrite writer) : fd_(writer.fd()), writer_(std::move(writer)) {}

    int fd_ = -1;  // the file read, or the writer's
    std::optional<SafeWrite> writer_;
    std::int64_t writtenEnd_ = 0;
    std::int64_t writingBackFrom_ = 0;
};

// Reads a whole file into memory; the open error as FileStream::openRead raises it.
std::vector<std::uint8_t> readWholeFile(const std::string& path);

}  // namespace platform

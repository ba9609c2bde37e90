/*
 * Tests the platform streams. MemoryStream overwrites in place, fills with zeros when written past
 * its end, and offers a strict readBuffer beside a lenient read. FileStream gives fixed error
 * texts on open and create, keeps the old file until commit, takes the umask for permissions, and
 * reads files larger than one chunk. readWithAhead is checked on both stream kinds through the
 * Stream base. errorOf turns a thrown PlatformError into its message, so each case compares plain
 * text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "testkit/TempDir.h"

using platform::FileStream;
using platform::MemoryStream;
using testkit::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Runs the action and returns the PlatformError's message, or "no error" when nothing throws, so
// both an unexpected success and a wrong failure show up as a text mismatch; other exception types
// pass through.
template <typename F>
std::string errorOf(F&& action) {
    try {
        action();
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

// Counts entries of every kind in the folder, so any extra file left beside the target makes the
// count go above one.
std::size_t filesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(MemoryStream, ReadsWhatWasWrittenAndRefusesAShortReadBuffer) {
    MemoryStream stream;
    stream.writeBuffer("abcdef", 6);
    // Writing at 2 replaces "cd" without growing, leaving "abXYef" at size 6.
    stream.setPosition(2);
    stream.writeBuffer("XY", 2);  // overwrites in place
    EXPECT_EQ(stream.size(), 6);
    stream.setPosition(1);
    char four[4];
    // Four bytes from position 1 are "bXYe", which leaves the position at 5 with only 'f' left.
    stream.readBuffer(four, 4);
    EXPECT_EQ(std::string(four, 4), "bXYe");

    // One byte is left: read takes what there is, readBuffer insists on all of it.
    char two[2];
    // The position is restored after the refused readBuffer, so the lenient reads start from the
    // same point whatever the failed call did to it.
    const auto before = stream.position();
    EXPECT_EQ(errorOf([&] { stream.readBuffer(two, 2); }), "Stream read error");
    stream.setPosition(before);
    // read returns 1 for the lone 'f', then 0 at the end instead of an error.
    EXPECT_EQ(stream.read(two, 2), 1u);
    EXPECT_EQ(stream.read(two, 2), 0u);
}

TEST(MemoryStream, WritingPastTheEndGrowsWithZeros) {
    MemoryStream stream;
    // On an empty stream, position 3 plus one written byte fills indices 0..2 with zeros, giving
    // size 4.
    stream.setPosition(3);
    stream.writeBuffer("z", 1);
    EXPECT_EQ(stream.data(), (Bytes{0, 0, 0, 'z'}));
}

TEST(FileStream, MissingFileGivesTheOpenErrorText) {
    TempDir dir;
    const std::string path = dir.file("missing.pzl");
    EXPECT_EQ(errorOf([&] { FileStream::openRead(path); }),
              "Cannot open file \"" + path + "\". " + std::strerror(ENOENT));
    // A folder opens with the same prefix but carries the EISDIR text.
    EXPECT_EQ(errorOf([&] { platform::readWholeFile(dir.path()); }),
              "Cannot open file \"" + dir.path() + "\". " + std::strerror(EISDIR));
}

TEST(FileStream, CreateInAMissingFolderGivesTheCreateErrorText) {
    TempDir dir;
    const std::string path = dir.file("no such folder/game.pzl");
    EXPECT_EQ(errorOf([&] { FileStream::create(path); }),
              "Cannot create file \"" + path + "\". " + std::strerror(ENOENT));
}

TEST(FileStream, CreateLeavesTheOldFileWholeUntilCommit) {
    TempDir dir;
    const std::string path = dir.file("game.pzl");
    testkit::writeFile(path, std::string("old contents"));
    {
        FileStream file = FileStream::create(path);
        file.writeBuffer("new", 3);
        // Before commit the path still holds the old 12 bytes, so the new bytes must be going
        // somewhere else.
        EXPECT_EQ(testkit::readFile(path),
                  (Bytes{'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't', 's'}));
        file.commit();
    }
    // After commit the file is exactly "new", 3 bytes, and not the old contents partly
    // overwritten.
    EXPECT_EQ(testkit::readFile(path), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(filesIn(dir.path()), 1u) << "the temporary file is left behind";
}

TEST(FileStream, AbandonedCreateLeavesNoTraceAndTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("game.pzl");
    testkit::writeFile(path, std::string("old"));
    {
        FileStream file = FileStream::create(path);
        // The stream is destroyed without commit.
        file.writeBuffer("half a gam", 10);
    }
    EXPECT_EQ(testkit::readFile(path), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

TEST(FileStream, CommittedFileGetsTheUsualPermissions) {
    TempDir dir;
    const std::string path = dir.file("result.txt");
    // The mask is held at 022 only around create and commit. The expected 0644 is 0666 with the
    // mask bits 022 cleared.
    const mode_t mask = ::umask(022);
    FileStream file = FileStream::create(path);
    file.commit();
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST(FileStream, ReadWholeFileReadsPastOneChunk) {
    TempDir dir;
    // At 200000 bytes the file spans more than one read chunk. i * 7 is cut to 8 bits.
    Bytes bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7);
    testkit::writeFile(dir.file("big"), bytes);
    EXPECT_EQ(platform::readWholeFile(dir.file("big")), bytes);
}

// A read with a block ahead, from a file and from memory: the asked bytes, then what the stream
// holds of the block; fewer asked bytes than asked is a read error.
TEST(Streams, ReadWithAheadGivesTheBytesThenWhatIsThereOfTheBlock) {
    TempDir dir;
    Bytes bytes(10000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 13);
    testkit::writeFile(dir.file("file"), bytes);
    // from is the start, count the bytes asked, aheadCount the size of the ahead buffer, and ahead
    // the bytes expected in it. For example, {100, 9000, 2048, 900} leaves only 10000 - 100 - 9000
    // = 900 bytes, and {9999, 0, 2048, 1} asks nothing and gets the last byte.
    struct Case {
        std::size_t from, count, aheadCount, ahead;
    };
    for (const Case c :
         {Case{0, 4000, 2048, 2048}, Case{100, 9000, 2048, 900}, Case{0, 10000, 2048, 0},
          Case{9999, 0, 2048, 1}, Case{0, 0, 0, 0}, Case{5000, 3000, 0, 0}}) {
        FileStream file = FileStream::openRead(dir.file("file"));
        MemoryStream memory(bytes);
        for (platform::Stream* stream :
             {static_cast<platform::Stream*>(&file), static_cast<platform::Stream*>(&memory)}) {
            stream->setPosition(std::int64_t(c.from));
            Bytes got(c.count), ahead(c.aheadCount);
            ASSERT_EQ(stream->readWithAhead(got.data(), c.count, ahead.data(), c.aheadCount),
                      c.ahead)
                << c.from << " " << c.count;
            const auto at = bytes.begin() + std::ptrdiff_t(c.from);
            EXPECT_TRUE(std::equal(got.begin(), got.end(), at)) << c.from << " " << c.count;
            EXPECT_TRUE(std::equal(ahead.begin(), ahead.begin() + std::ptrdiff_t(c.ahead),
                                   at + std::ptrdiff_t(c.count)))
                << c.from << " " << c.count;
            // The position moves past both parts, e.g. 100 + 9000 + 900 = 10000.
            EXPECT_EQ(stream->position(), std::int64_t(c.from + c.count + c.ahead));
        }
    }
    // From 9000 only 1000 bytes remain, so asking 1001 is refused even though ahead room is given.
    FileStream file = FileStream::openRead(dir.file("file"));
    file.setPosition(9000);
    Bytes got(1001), ahead(16);
    EXPECT_EQ(errorOf([&] { file.readWithAhead(got.data(), 1001, ahead.data(), 16); }),
              "Stream read error");
}

}  // namespace

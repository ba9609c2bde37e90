// A file created for writing over what already lies at its name, with real files and real
// permissions. The cases that depend on permission bits run as the user "nobody", since root
// writes past them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "support/AsNobody.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::giveToNobody;
using testkit::TempDir;

std::string textOf(const std::string& path) {
    const auto bytes = testkit::readFile(path);
    return {bytes.begin(), bytes.end()};
}

unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::size_t entriesIn(const std::string& folder) {
    return std::size_t(std::distance(fs::directory_iterator(folder), {}));
}

// Writes "new" to a file created at `path`: the error's text, or "written".
std::string writeNew(const std::string& path) {
    try {
        platform::FileStream file = platform::FileStream::create(path);
        file.writeBuffer("new", 3);
        file.commit();
    } catch (const platform::PlatformError& error) {
        return error.what();
    }
    return "written";
}

// The file written is `name` in a folder of its own, which "nobody" may pass through.
struct Place {
    TempDir dir;
    std::string path(const std::string& name) const { return dir.file(name); }
};

struct Protection {
    const char* name;
    bool asNobody;
    std::function<void(const Place&)> arrange;
    const char* written;  // the file name given to the write
    std::string outcome;  // "written", or the message after "Cannot create file "<name>". "
    std::function<void(const Place&)> verify;
};

void PrintTo(const Protection& protection, std::ostream* out) {
    *out << protection.name;
}

void writeOld(const std::string& path, unsigned mode) {
    testkit::writeFile(path, std::string("old and longer"));
    giveToNobody(path, mode);
}

const Protection kProtections[] = {
    {"ReadOnlyFileIsRefused", true,
     [](const Place& at) {
         ::chmod(at.dir.path().c_str(), 0777);
         writeOld(at.path("game.pzl"), 0444);
     },
     "game.pzl", "Permission denied",
     [](const Place& at) {
         EXPECT_EQ(textOf(at.path("game.pzl")), "old and longer");
         EXPECT_EQ(modeOf(at.path("game.pzl")), 0444u);
         EXPECT_EQ(entriesIn(at.dir.path()), 1u);
     }},
    {"PrivateFileKeepsItsModeAndOwner", false,
     [](const Place& at) { writeOld(at.path("game.pzl"), 0600); }, "game.pzl", "written",
     [](const Place& at) {
         EXPECT_EQ(textOf(at.path("game.pzl")), "new");
         EXPECT_EQ(modeOf(at.path("game.pzl")), 0600u);
         struct stat info {};
         ASSERT_EQ(::stat(at.path("game.pzl").c_str(), &info), 0);
         if (::geteuid() == 0) {
             EXPECT_EQ(info.st_uid, testing_support::kNobody);
         }
         EXPECT_EQ(entriesIn(at.dir.path()), 1u);
     }},
    // The link lies where no file can be made: the new file can only come beside the target.
    {"LinkIsFollowedAndTheTargetReplacedBesideItself", true,
     [](const Place& at) {
         fs::create_directory(at.path("files"));
         giveToNobody(at.path("files"), 0755);
         writeOld(at.path("files/target.pzl"), 0644);
         fs::create_directory(at.path("links"));
         fs::create_symlink("../files/target.pzl", at.path("links/game.pzl"));
         ::chmod(at.path("links").c_str(), 0555);
     },
     "links/game.pzl", "written",
     [](const Place& at) {
         EXPECT_EQ(fs::read_symlink(at.path("links/game.pzl")), "../files/target.pzl");
         EXPECT_EQ(textOf(at.path("files/target.pzl")), "new");
         EXPECT_EQ(entriesIn(at.path("files")), 1u);
     }},
    {"LinkToNoFileYetMakesItsTarget", false,
     [](const Place& at) {
         fs::create_directory(at.path("files"));
         fs::create_symlink("files/target.pzl", at.path("game.pzl"));
     },
     "game.pzl", "written",
     [](const Place& at) {
         EXPECT_TRUE(fs::is_symlink(at.path("game.pzl")));
         EXPECT_EQ(textOf(at.path("files/target.pzl")), "new");
         EXPECT_EQ(entriesIn(at.path("files")), 1u);
     }},
    {"LinksInALoopAreRefused", false,
     [](const Place& at) {
         fs::create_symlink("b.pzl", at.path("a.pzl"));
         fs::create_symlink("a.pzl", at.path("b.pzl"));
     },
     "a.pzl", "Too many levels of symbolic links",
     [](const Place& at) { EXPECT_EQ(entriesIn(at.dir.path()), 2u); }},
    {"FolderIsRefused", false, [](const Place& at) { fs::create_directory(at.path("game.pzl")); },
     "game.pzl", "Is a directory",
     [](const Place& at) {
         EXPECT_TRUE(fs::is_empty(at.path("game.pzl")));
         EXPECT_EQ(entriesIn(at.dir.path()), 1u);
     }},
    // The player's own file in a folder of the system: no new file can be made beside it.
    {"WritableFileInALockedFolderIsWrittenInPlace", true,
     [](const Place& at) {
         writeOld(at.path("result.txt"), 0640);
         ::chmod(at.dir.path().c_str(), 0555);
     },
     "result.txt", "written",
     [](const Place& at) {
         EXPECT_EQ(textOf(at.path("result.txt")), "new") << "cut to what was written";
         EXPECT_EQ(modeOf(at.path("result.txt")), 0640u);
         EXPECT_EQ(entriesIn(at.dir.path()), 1u);
     }},
    // Not a plain file: nothing may take its place, and with no reader it cannot be written.
    {"PipeWithoutAReaderIsRefused", false,
     [](const Place& at) { ASSERT_EQ(::mkfifo(at.path("game.pzl").c_str(), 0666), 0); }, "game.pzl",
     "No such device or address",
     [](const Place& at) { EXPECT_TRUE(fs::is_fifo(at.path("game.pzl"))); }},
};

class FileStreamOverAnExistingName : public ::testing::TestWithParam<Protection> {};

TEST_P(FileStreamOverAnExistingName, KeepsThePlayersProtections) {
    const Protection& protection = GetParam();
    Place at;
    ::chmod(at.dir.path().c_str(), 0755);
    protection.arrange(at);
    const std::string path = at.path(protection.written);
    std::string outcome;
    if (protection.asNobody) {
        const testing_support::NobodyRun run =
            testing_support::runAsNobody([&] { return writeNew(path); });
        SKIP_UNLESS_RAN_AS_NOBODY(run);
        outcome = run.answer;
    } else {
        outcome = writeNew(path);
    }
    EXPECT_EQ(outcome, protection.outcome == "written"
                           ? "written"
                           : "Cannot create file \"" + path + "\". " + protection.outcome);
    protection.verify(at);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileStreamOverAnExistingName, ::testing::ValuesIn(kProtections),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

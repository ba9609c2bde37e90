// result.txt under the player's protections, with real files and real permissions: a table the
// player may not write is refused with the champions table's own message, one in a folder
// where no file can be made is written in place, and a link is written through. The cases of
// permission bits run as the user "nobody", since root writes past them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "ChampionsFolder.h"
#include "storage/Champions.h"
#include "support/AsNobody.h"
#include "support/RecordingHost.h"

namespace {

namespace fs = std::filesystem;
using testing_support::giveToNobody;
using testing_support::runAsNobody;

const std::string kTable = "1 a\r\n2 b\r\n3 c\r\n";
const std::string kIgrok1251 = "\xC8\xE3\xF0\xEE\xEA";  // "Игрок"

class ChampionsProtections : public testing_support::ChampionsFolder {
protected:
    void SetUp() override {
        ChampionsFolder::SetUp();
        ::chmod(dir.path().c_str(), 0755);
        dialogs.answers = {"Игрок"};
    }

    // Start-up, then a win at the easy level in no time: the error's text, or "written".
    static std::string startAndWin() {
        try {
            TResult results;
            LoadResults(results);
            CheckChampion(results, 0, 0);
        } catch (const EInOutError& error) {
            return error.what();
        }
        return "written";
    }

    static unsigned modeOf(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    testing_support::ScriptedDialogs dialogs;
};

TEST_F(ChampionsProtections, ReadOnlyTableIsAccessDeniedAndKept) {
    ::chmod(dir.path().c_str(), 0777);
    testkit::writeFile(resultsFile(), kTable);
    giveToNobody(resultsFile(), 0444);
    const auto run = runAsNobody(startAndWin);
    SKIP_UNLESS_RAN_AS_NOBODY(run);
    EXPECT_EQ(run.answer, "File access denied");
    EXPECT_EQ(fileText(), kTable);
    EXPECT_EQ(modeOf(resultsFile()), 0444u);
}

TEST_F(ChampionsProtections, WritableTableInALockedFolderIsWrittenInPlace) {
    testkit::writeFile(resultsFile(), kTable);
    giveToNobody(resultsFile(), 0640);
    ::chmod(dir.path().c_str(), 0555);
    const auto run = runAsNobody(startAndWin);
    SKIP_UNLESS_RAN_AS_NOBODY(run);
    EXPECT_EQ(run.answer, "written");
    EXPECT_EQ(fileText(), "0 00:00:00 " + kIgrok1251 + "\r\n2 b\r\n3 c\r\n");
    EXPECT_EQ(modeOf(resultsFile()), 0640u);
}

TEST_F(ChampionsProtections, TableThatIsALinkIsWrittenThroughIt) {
    fs::create_directory(dir.file("tables"));
    testkit::writeFile(dir.file("tables/mine.txt"), kTable);
    fs::create_symlink("tables/mine.txt", resultsFile());
    EXPECT_EQ(startAndWin(), "written");
    EXPECT_EQ(fs::read_symlink(resultsFile()), "tables/mine.txt");
    EXPECT_EQ(fileText(), "0 00:00:00 " + kIgrok1251 + "\r\n2 b\r\n3 c\r\n");
}

}  // namespace

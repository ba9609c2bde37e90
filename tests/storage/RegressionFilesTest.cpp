// Every file under tests/regressions/<reader>/ once made a fuzz target fail. Each goes through
// the reader the game uses for it, which must answer with a message for the player or with
// the picture, board or table the file holds: never a crash, a leak or another exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms/ComponentStream.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/BmpCodec.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/system/ProgramFolder.h"
#include "storage/BoardFile.h"
#include "storage/Champions.h"
#include "testkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kRegressions = fs::path(__FILE__).parent_path().parent_path() / "regressions";

// Points the program's folder elsewhere while it lives.
struct ProgramFolderAt {
    explicit ProgramFolderAt(const std::string& folder) { platform::setProgramFolder(folder); }
    ~ProgramFolderAt() { platform::setProgramFolder(""); }
};

// The readers, by the name of their fuzz target and folder.
struct Reader {
    const char* folder;
    std::function<void(const fs::path&)> read;
};

const Reader kReaders[] = {
    {"bmp", [](const fs::path& file) { platform::decodeBmp(testkit::readFile(file)); }},
    {"jpeg", [](const fs::path& file) { platform::decodeJpeg(testkit::readFile(file)); }},
    {"board_file",
     [](const fs::path& file) {
         platform::FileStream stream = platform::FileStream::openRead(file.string());
         storage::readBoardFile(stream);
     }},
    {"image_record",
     [](const fs::path& file) {
         const Bytes bytes = testkit::readFile(file);
         platform::ByteReader in(bytes);
         platform::ImageControl image("Image0");
         platform::applyImageRecord(platform::readImageRecord(in, "Image0"), image);
     }},
    // The file as result.txt of the program's folder, read at start-up.
    {"champions",
     [](const fs::path& file) {
         const testkit::TempDir folder;
         fs::copy_file(file, folder.file("result.txt"));
         const ProgramFolderAt programFolder(folder.path());
         TResult results;
         LoadResults(results);
     }},
};

TEST(RegressionFiles, EachIsReadOrRefusedWithAMessage) {
    int files = 0;
    for (const Reader& reader : kReaders) {
        const fs::path folder = kRegressions / reader.folder;
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            SCOPED_TRACE(entry.path().string());
            ++files;
            try {
                reader.read(entry.path());
            } catch (const platform::PlatformError& error) {
                EXPECT_STRNE(error.what(), "");
            }
        }
    }
    RecordProperty("files", files);
}

}  // namespace

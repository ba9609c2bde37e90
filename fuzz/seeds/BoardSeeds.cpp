// Saved-game seeds: small games cut, shuffled and linked by the engine and saved as the
// "Сохранить..." command saves them, at each level; and one whose picture is a JPEG, which
// the game reads but never writes. Their records, renamed "Image0", seed the record target.
#include <filesystem>
#include <string>

#include "Seeds.h"
#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "engine/Random.h"
#include "engine/SaveLoad.h"
#include "engine/StartGame.h"
#include "platform/forms/ComponentStream.h"
#include "platform/system/ProgramFolder.h"
#include "storage/BoardFile.h"
#include "testkit/QuietHost.h"
#include "testkit/TempDir.h"

namespace seeds {

namespace {

// A picture with a white corner, so that some piece shows the transparent background.
platform::Bitmap picture(int width, int height) {
    platform::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x + y > 6) bitmap.setPixel(x, y, platform::Pixel(x * 0x050000 + y * 0x000700 + 3));
    return bitmap;
}

// A game of `level` on a width x height picture, with a few pieces joined, saved.
Bytes savedGame(const std::filesystem::path& work, int level, int width, int height, int elapsed) {
    platform::Container board;
    testkit::QuietHost host;
    InitGame(Game, board, host);
    RandSeed(std::uint32_t(level + 1));
    Game.Level = level;
    host.picture.setAutoSize(true);
    host.picture.setStretch(true);
    host.picture.setPicture(picture(width, height));
    StartGame(Game);
    SetLink(Game, 1, 2, 1);
    SetLink(Game, 2, 2 + Game.Cols, 1);
    Game.Elapsed = elapsed;
    const std::filesystem::path file = work / ("level" + std::to_string(level));
    SaveGame(Game, file.string());
    ResetEngine();
    return testkit::readFile(file.string() + ".pzl");
}

// Where each record of a saved game begins, the picture's last, and where the file ends.
std::vector<std::size_t> recordOffsets(const Bytes& file) {
    platform::ByteReader in(file);
    in.readBytes(12);
    std::vector<std::size_t> offsets;
    for (int k = 0; k < storage::kBoardCells; ++k) {
        offsets.push_back(in.position());
        platform::readImageRecord(in, storage::pieceImageName(k / 16 + 1, k % 16 + 1));
    }
    in.readBytes(4 * (storage::kBoardCells + storage::kBoardCells * storage::kBoardCells));
    offsets.push_back(in.position());
    offsets.push_back(file.size());
    return offsets;
}

std::size_t pictureRecordOffset(const Bytes& file) {
    return recordOffsets(file)[storage::kBoardCells];
}

// Record k of a saved game (256: the picture's), its component name made "Image0".
Bytes recordAsImage0(const Bytes& file, int k) {
    const std::vector<std::size_t> offsets = recordOffsets(file);
    constexpr std::size_t kArrays =
        4 * (storage::kBoardCells + storage::kBoardCells * storage::kBoardCells);
    const std::size_t end = k == storage::kBoardCells - 1 ? offsets[std::size_t(k) + 1] - kArrays
                                                          : offsets[std::size_t(k) + 1];
    const std::size_t begin = offsets[std::size_t(k)];
    const std::size_t nameAt = begin + 4 + 1 + file[begin + 4];
    Bytes record(file.begin() + std::ptrdiff_t(begin), file.begin() + std::ptrdiff_t(nameAt));
    const std::string name = "Image0";
    record.push_back(std::uint8_t(name.size()));
    record.insert(record.end(), name.begin(), name.end());
    record.insert(record.end(), file.begin() + std::ptrdiff_t(nameAt + 1 + file[nameAt]),
                  file.begin() + std::ptrdiff_t(end));
    return record;
}

void putShortString(Bytes& out, const std::string& text) {
    out.push_back(std::uint8_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void putInt32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// The picture record of "Imag" holding a JPEG picture.
Bytes jpegPictureRecord() {
    const Bytes jpeg = smallJpeg();
    Bytes out = {'T', 'P', 'F', '0'};
    putShortString(out, "TImage");
    putShortString(out, storage::kPictureImageName);
    for (const char* name : {"Left", "Top"}) {
        putShortString(out, name);
        out.insert(out.end(), {platform::kValueInt8, 0});
    }
    for (const char* name : {"Width", "Height"}) {
        putShortString(out, name);
        out.insert(out.end(), {platform::kValueInt8, 8});
    }
    putShortString(out, "AutoSize");
    out.push_back(platform::kValueTrue);
    putShortString(out, "Picture.Data");
    out.push_back(platform::kValueBinary);
    putInt32(out, std::uint32_t(1 + 10 + 4 + jpeg.size()));
    putShortString(out, "TJPEGImage");
    putInt32(out, std::uint32_t(jpeg.size()));
    out.insert(out.end(), jpeg.begin(), jpeg.end());
    putShortString(out, "Stretch");
    out.push_back(platform::kValueTrue);
    out.insert(out.end(), {0, 0});
    return out;
}

}  // namespace

void writeBoardSeeds(const std::filesystem::path& boards, const std::filesystem::path& records,
                     const std::filesystem::path& work) {
    platform::setProgramFolder(work.string());
    const Bytes easy = savedGame(work, 0, 36, 24, 75);
    const Bytes medium = savedGame(work, 1, 40, 30, 3599);
    const Bytes hard = savedGame(work, 2, 45, 30, 86400);
    platform::setProgramFolder("");

    // The damage lands in the header and the piece records, before the large arrays.
    for (const auto& [name, file] : {std::pair{"easy.pzl", &easy}, std::pair{"medium.pzl", &medium},
                                     std::pair{"hard.pzl", &hard}})
        writeWithDamage(boards, name, *file, pictureRecordOffset(*file));

    Bytes jpegPicture(easy.begin(), easy.begin() + std::ptrdiff_t(pictureRecordOffset(easy)));
    const Bytes jpegRecord = jpegPictureRecord();
    jpegPicture.insert(jpegPicture.end(), jpegRecord.begin(), jpegRecord.end());
    writeWithDamage(boards, "jpeg-picture.pzl", jpegPicture);

    // A cut piece, a hidden image never cut, a turned piece of the hard level, and pictures in
    // the 24-bit form and as a JPEG.
    writeWithDamage(records, "piece.rec", recordAsImage0(easy, 0));
    writeWithDamage(records, "never-cut.rec", recordAsImage0(easy, 255));
    writeWithDamage(records, "hard-piece.rec", recordAsImage0(hard, 17));
    writeWithDamage(records, "picture.rec", recordAsImage0(easy, storage::kBoardCells));
    writeWithDamage(records, "jpeg-picture.rec", recordAsImage0(jpegPicture, storage::kBoardCells));
}

}  // namespace seeds

// A saved game (.pzl) on any bytes, read the two ways the game can read one: from bytes in
// memory and pulled from a stream in blocks, as a file is. Both must agree, to the word of
// the error. What they accept must be a board the engine can play, and is put in place on
// 256 piece images and a picture image as a load does. Bytes after the picture record are not
// read, so what is accepted stays accepted with more bytes after it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "storage/BoardFile.h"

namespace {

using storage::BoardFile;

struct Outcome {
    std::optional<BoardFile> board;
    std::string error;
};

template <class Read>
Outcome attempt(const Read& read) {
    try {
        return {read(), {}};
    } catch (const platform::PlatformError& error) {
        return {std::nullopt, error.what()};
    }
}

bool withinPlaces(const platform::ImageRecord& record) {
    const auto near = [](const std::optional<int>& v) {
        return !v || (*v >= -storage::kMaxPlace && *v <= storage::kMaxPlace);
    };
    const auto size = [](const std::optional<int>& v) {
        return !v || (*v >= 0 && *v <= platform::kMaxBitmapSide);
    };
    return near(record.left) && near(record.top) && size(record.width) && size(record.height);
}

// What the engine relies on once a board is in place.
void checkPlayable(const BoardFile& board) {
    FUZZ_CHECK(board.Rows >= 1 && board.Rows <= 16 && board.Cols >= 1 && board.Cols <= 16);
    FUZZ_CHECK(board.Elapsed >= 0 && board.Elapsed <= storage::kMaxElapsed);
    FUZZ_CHECK(board.Images.size() == 256 && board.Rotation.size() == 256 &&
               board.Links.size() == 65536);
    std::optional<int> side;
    for (int row = 1; row <= 16; ++row) {
        for (int col = 1; col <= 16; ++col) {
            const std::size_t k = std::size_t((row - 1) * 16 + col - 1);
            const platform::ImageRecord& record = board.Images[k];
            FUZZ_CHECK(withinPlaces(record));
            const int rotation = board.Rotation[k];
            if (row > board.Rows || col > board.Cols) {
                FUZZ_CHECK(!record.visible.value_or(false));
                FUZZ_CHECK(rotation >= 0 && rotation <= 4);
                continue;
            }
            FUZZ_CHECK(rotation >= 1 && rotation <= 4);
            FUZZ_CHECK(record.width && record.height && *record.width == *record.height);
            FUZZ_CHECK(record.picture && record.picture->bitmap);
            const platform::Bitmap& bitmap = *record.picture->bitmap;
            FUZZ_CHECK(bitmap.width() == *record.width && bitmap.height() == *record.width);
            FUZZ_CHECK(!side || *side == *record.width);
            side = *record.width;
        }
    }
    const int count = board.Rows * board.Cols;
    for (int a = 1; a <= 256; ++a) {
        for (int b = 1; b <= 256; ++b) {
            const int link = board.Links[std::size_t((a - 1) * 256 + b - 1)];
            FUZZ_CHECK(link == 0 || link == 1);
            FUZZ_CHECK(link == board.Links[std::size_t((b - 1) * 256 + a - 1)]);
            FUZZ_CHECK(link == 0 || (a != b && a <= count && b <= count));
        }
    }
    FUZZ_CHECK(withinPlaces(board.Picture));
}

// Puts the board on images as a load does: ClearBoard has hidden every piece image first.
void putInPlace(BoardFile&& board) {
    std::vector<platform::ImageControl> images(256);
    for (int k = 0; k < 256; ++k) {
        images[std::size_t(k)].setName(storage::pieceImageName(k / 16 + 1, k % 16 + 1));
        images[std::size_t(k)].setVisible(false);
        platform::applyImageRecord(std::move(board.Images[std::size_t(k)]), images[std::size_t(k)]);
    }
    platform::ImageControl picture(storage::kPictureImageName);
    platform::applyImageRecord(std::move(board.Picture), picture);
    FUZZ_CHECK(picture.width() >= 0 && picture.height() >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Outcome inMemory = attempt([&] { return storage::readBoardFile(bytes); });
    const Outcome fromStream = attempt([&] {
        platform::MemoryStream stream(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return storage::readBoardFile(stream);
    });
    if (inMemory.error != fromStream.error)
        std::fprintf(stderr, "in memory: %s\nfrom a stream: %s\n", inMemory.error.c_str(),
                     fromStream.error.c_str());
    FUZZ_CHECK(inMemory.error == fromStream.error);
    if (!inMemory.board) return 0;
    std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
    longer.insert(longer.end(), {'T', 'P', 'F', '0', 0});
    FUZZ_CHECK(attempt([&] { return storage::readBoardFile(longer); }).board.has_value());
    checkPlayable(*inMemory.board);
    putInPlace(std::move(*inMemory.board));
    return 0;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/ComponentStream.h"
#include "platform/forms/Container.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/BmpCodec.h"
#include "storage/BoardFile.h"

using platform::Bitmap;
using platform::ImageControl;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kSide = 10;

// A board of 3 x 6 pieces of side 10 as a game leaves it: the pieces cut, placed and linked,
// the other 238 images hidden and never cut, and a 40 x 25 source picture.
struct SavedBoard {
    SavedBoard() : rotation(256, 0), links(256 * 256, 0) {
        for (int row = 1; row <= 16; ++row) {
            for (int col = 1; col <= 16; ++col) {
                ImageControl& image = board.createImage(storage::pieceImageName(row, col));
                image.setVisible(false);
                images.push_back(&image);
                if (row <= 3 && col <= 6) pieces.push_back(&image);
                if (row > 3 || col > 6) continue;
                const int index = col + (row - 1) * 6;
                Bitmap bitmap(kSide, kSide);
                bitmap.fillRect({1, 1, kSide - 1, kSide - 1}, platform::Pixel(index * 0x010203));
                image.setPicture(std::move(bitmap));
                image.setWidth(kSide);
                image.setHeight(kSide);
                image.setLeft(index * 37 - 200);
                image.setTop(index * 1000);
                image.setTag(index);
                image.setTransparent(true);
                image.setVisible(true);
                rotation[std::size_t((row - 1) * 16 + col - 1)] = index % 4 + 1;
            }
        }
        link(1, 2);
        link(2, 8);
        link(17, 18);
        picture.setAutoSize(true);
        picture.setStretch(true);
        Bitmap source(40, 25);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 40; ++x) source.setPixel(x, y, platform::Pixel(x << 16 | y));
        picture.setPicture(std::move(source));
    }

    void link(int a, int b) {
        links[std::size_t((a - 1) * 256 + b - 1)] = 1;
        links[std::size_t((b - 1) * 256 + a - 1)] = 1;
    }

    storage::BoardSource source() const { return {3, 6, 4321, images, rotation, links, &picture}; }
    Bytes file() const { return storage::writeBoardFile(source()); }

    platform::Container board;
    std::vector<const ImageControl*> images;
    // The 3 x 6 pieces of the board, row after row.
    std::vector<ImageControl*> pieces;
    ImageControl picture{"Imag"};
    std::vector<std::int32_t> rotation;
    std::vector<std::int32_t> links;
};

std::int32_t int32At(const Bytes& bytes, std::size_t at) {
    return std::int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                        std::uint32_t(bytes[at + 3]) << 24);
}

Bytes recordOf(const ImageControl& image, platform::BitmapForm form) {
    Bytes out;
    platform::appendImageRecord(out, image, form);
    return out;
}

// Where each part of a saved board begins: the 256 records, Rotation, Links, the picture.
struct Offsets {
    std::vector<std::size_t> records;
    std::size_t rotation = 0;
    std::size_t links = 0;
    std::size_t picture = 0;
};

Offsets offsetsOf(const SavedBoard& saved) {
    Offsets offsets;
    std::size_t at = 12;
    for (const ImageControl* image : saved.images) {
        offsets.records.push_back(at);
        at += recordOf(*image, platform::BitmapForm::Bits32).size();
    }
    offsets.rotation = at;
    offsets.links = at + 1024;
    offsets.picture = at + 1024 + 262144;
    return offsets;
}

std::string readError(const std::function<void()>& read) {
    try {
        read();
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

void expectSameRecord(const platform::ImageRecord& record, const ImageControl& image) {
    SCOPED_TRACE(image.name());
    EXPECT_EQ(record.className, "TImage");
    EXPECT_EQ(record.name, image.name());
    EXPECT_EQ(record.tag.value_or(0), image.tag());
    EXPECT_EQ(record.left, image.left());
    EXPECT_EQ(record.top, image.top());
    EXPECT_EQ(record.width, image.width());
    EXPECT_EQ(record.height, image.height());
    EXPECT_EQ(record.autoSize.value_or(false), image.autoSize());
    EXPECT_EQ(record.stretch.value_or(false), image.stretch());
    EXPECT_EQ(record.transparent.value_or(false), image.transparent());
    EXPECT_EQ(record.visible.value_or(true), image.visible());
    ASSERT_EQ(record.picture.has_value(), image.hasPicture());
    if (image.hasPicture()) {
        ASSERT_TRUE(record.picture->bitmap);
        EXPECT_EQ(*record.picture->bitmap, image.picture());
    }
}

}  // namespace

TEST(BoardFileWrite, HeaderRecordsArraysAndPictureFollowOneAnother) {
    const SavedBoard saved;
    const Bytes file = saved.file();
    EXPECT_EQ(int32At(file, 0), 3);
    EXPECT_EQ(int32At(file, 4), 6);
    EXPECT_EQ(int32At(file, 8), 4321);

    // Every record begins where the one before ended, in the order [1, 1], [1, 2], ...
    const Offsets offsets = offsetsOf(saved);
    for (std::size_t k = 0; k < 256; ++k) {
        const Bytes record = recordOf(*saved.images[k], platform::BitmapForm::Bits32);
        ASSERT_TRUE(std::equal(record.begin(), record.end(),
                               file.begin() + std::ptrdiff_t(offsets.records[k])))
            << "record " << k;
    }
    for (std::size_t i = 0; i < 256; ++i)
        ASSERT_EQ(int32At(file, offsets.rotation + 4 * i), saved.rotation[i]) << i;
    for (std::size_t i = 0; i < 65536; ++i)
        ASSERT_EQ(int32At(file, offsets.links + 4 * i), saved.links[i]) << i;
    // The picture goes last, in the 24-bit form, and nothing follows it.
    const Bytes picture = recordOf(saved.picture, platform::BitmapForm::Bits24);
    ASSERT_EQ(file.size(), offsets.picture + picture.size());
    EXPECT_TRUE(
        std::equal(picture.begin(), picture.end(), file.begin() + std::ptrdiff_t(offsets.picture)));
}

TEST(BoardFileRead, EveryFieldComesBack) {
    const SavedBoard saved;
    const storage::BoardFile read = storage::readBoardFile(saved.file());
    EXPECT_EQ(read.Rows, 3);
    EXPECT_EQ(read.Cols, 6);
    EXPECT_EQ(read.Elapsed, 4321);
    ASSERT_EQ(read.Images.size(), 256u);
    for (std::size_t k = 0; k < 256; ++k) expectSameRecord(read.Images[k], *saved.images[k]);
    EXPECT_EQ(read.Rotation, saved.rotation);
    EXPECT_TRUE(std::ranges::equal(read.Links, saved.links));
    expectSameRecord(read.Picture, saved.picture);
}

TEST(BoardFileRead, FileCutShortAnywhereIsAStreamReadError) {
    const SavedBoard saved;
    const Bytes file = saved.file();
    const Offsets offsets = offsetsOf(saved);
    // Every offset of the header and around every boundary, and a sample of the rest.
    std::set<std::size_t> sizes;
    for (std::size_t size = 0; size <= 13; ++size) sizes.insert(size);
    std::vector<std::size_t> boundaries = offsets.records;
    boundaries.insert(boundaries.end(), {offsets.rotation, offsets.links, offsets.picture});
    for (const std::size_t at : boundaries)
        for (const std::size_t size : {at - 1, at, at + 1, at + 5}) sizes.insert(size);
    for (std::size_t size = 0; size < file.size(); size += 997) sizes.insert(size);
    sizes.insert(file.size() - 1);

    for (const std::size_t size : sizes) {
        const std::string error =
            readError([&] { storage::readBoardFile(std::span(file).first(size)); });
        ASSERT_TRUE(error.ends_with("Stream read error")) << size << ": " << error;
    }
}

// What other tools that write the format may leave: bytes after the picture record, and BMP
// headers whose size of the whole image disagrees with the image's own size. Read from memory
// and from a stream, such a file gives the board it holds.
TEST(BoardFileRead, BytesAfterThePictureAndBmpSizeFieldsAreNotTrusted) {
    const SavedBoard saved;
    const Offsets offsets = offsetsOf(saved);
    Bytes file = saved.file();
    // The size field of a BMP image lies 2 bytes after its "BM".
    const auto setBmpSize = [&](std::size_t record, std::uint32_t size) {
        const char bm[] = "BM";
        const auto at = std::search(file.begin() + std::ptrdiff_t(record), file.end(), bm, bm + 2);
        ASSERT_NE(at, file.end());
        for (int i = 0; i < 4; ++i) at[2 + i] = std::uint8_t(size >> (8 * i));
    };
    setBmpSize(offsets.records[0], 0);
    setBmpSize(offsets.records[17], 0xFFFFFFFF);
    setBmpSize(offsets.picture, 54);
    const std::string after("TPF0\x06TImage\0\0\x01\x02", 14);
    file.insert(file.end(), after.begin(), after.end());

    platform::MemoryStream stream(file);
    for (const storage::BoardFile& read :
         {storage::readBoardFile(file), storage::readBoardFile(stream)}) {
        EXPECT_EQ(read.Rows, 3);
        for (std::size_t k = 0; k < 256; ++k) expectSameRecord(read.Images[k], *saved.images[k]);
        EXPECT_TRUE(std::ranges::equal(read.Links, saved.links));
        expectSameRecord(read.Picture, saved.picture);
    }

    // Every other check still holds: a damaged record among them is refused as before.
    file[offsets.records[5] + 3] = '5';
    EXPECT_EQ(readError([&] { storage::readBoardFile(file); }), "Invalid stream format");
}

// The snapshot is the header and the records of the board's pieces, but carries their pixels:
// each piece's bitmap moves into the stream where its rows stand, and moves out when read.
TEST(BoardSnapshot, HoldsTheHeaderAndThePiecesOfTheBoardOnly) {
    SavedBoard saved;
    Bytes expected = saved.file();
    expected.resize(12);
    std::vector<Bitmap> bitmaps;
    for (const ImageControl* piece : saved.pieces) {
        const Bytes record = recordOf(*piece, platform::BitmapForm::Bits32);
        expected.insert(expected.end(), record.begin(), record.end());
        bitmaps.push_back(piece->picture());
    }
    std::vector<int> progress;
    platform::RecordStream snapshot;
    storage::writeBoardSnapshot(saved.source(), saved.pieces, snapshot,
                                [&](int done) { progress.push_back(done); });

    EXPECT_EQ(snapshot.wholeBytes(), expected);
    EXPECT_EQ(int32At(snapshot.bytes, 0), 3);
    ASSERT_EQ(snapshot.carried.size(), 18u);
    for (std::size_t k = 0; k < 18; ++k) {
        EXPECT_TRUE(snapshot.carried[k].bitmap == bitmaps[k]) << k;
        EXPECT_TRUE(saved.pieces[k]->picture().empty()) << k;
    }
    EXPECT_EQ(progress,
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));

    // The bytes and the stream read alike, the stream giving its bitmaps back.
    storage::BoardFile fromBytes = storage::readBoardSnapshot(expected, 3, 6);
    storage::BoardFile read = storage::readBoardSnapshot(snapshot, 3, 6);
    ASSERT_EQ(read.Images.size(), 18u);
    ASSERT_EQ(fromBytes.Images.size(), 18u);
    EXPECT_TRUE(read.Rotation.empty());
    EXPECT_TRUE(read.Links.empty());
    for (std::size_t k = 0; k < 18; ++k) {
        ImageControl again(saved.pieces[k]->name());
        platform::applyImageRecord(std::move(fromBytes.Images[k]), again);
        platform::applyImageRecord(std::move(read.Images[k]), *saved.pieces[k]);
        EXPECT_EQ(recordOf(*saved.pieces[k], platform::BitmapForm::Bits32),
                  recordOf(again, platform::BitmapForm::Bits32));
        EXPECT_TRUE(saved.pieces[k]->picture() == bitmaps[k]) << k;
    }
    EXPECT_TRUE(snapshot.carried.back().bitmap.empty());

    EXPECT_EQ(readError([&] { storage::readBoardSnapshot(expected, 3, 5); }),
              "Invalid stream format: the snapshot holds 3 x 6 pieces, the board 3 x 5");
}

// A carried bitmap is taken only where the bytes before it are the header of its own rows.
TEST(BoardSnapshot, CarriedRowsUnderAnotherHeaderAreRefused) {
    SavedBoard saved;
    platform::RecordStream snapshot;
    storage::writeBoardSnapshot(saved.source(), saved.pieces, snapshot, [](int) {});
    // The width in the header of the first piece's image, 36 bytes before its rows.
    ++snapshot.bytes[snapshot.carried[0].place - platform::kBmpHeaderSize + 18];
    EXPECT_EQ(readError([&] { storage::readBoardSnapshot(snapshot, 3, 6); }),
              "Error reading Image0.Picture.Data: Bitmap image is not valid");
}

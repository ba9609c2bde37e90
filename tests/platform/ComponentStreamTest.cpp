/*
 * Tests for writing and reading the binary record of an image component: a "TPF0" signature, the
 * class and component names, entries of a length-prefixed name, a type byte and a value, and two
 * closing zero bytes. Records are written with appendImageRecord or writeImageRecord, read with
 * readImageRecord through a ByteReader, and turned into control state with applyImageRecord.
 * Expected bytes are built by hand from pieces and compared byte for byte. Damaged or truncated
 * records are checked against the exact PlatformError text. Further tests read records from a file
 * stream, check the ByteReader's block reading, and check that ByteSink hands its bytes on in
 * large blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/ComponentStream.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "platform/pictures/BmpCodec.h"
#include "testkit/BmpFile.h"
#include "testkit/JpegFile.h"
#include "testkit/TempDir.h"

using platform::Bitmap;
using platform::BitmapForm;
using platform::ImageControl;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Bytes from pieces: a text gives its characters, a number one byte.
struct Piece {
    // Implicit on purpose, so a braced list can mix strings and numbers; strlen leaves out the
    // terminating zero, so each name's length byte must appear as a separate number just before
    // it.
    Piece(const char* text) : bytes(text, text + std::strlen(text)) {}
    // The int is cut to its low byte, so 0x69 gives one byte 0x69 and -5 would give 0xFB.
    Piece(int byte) : bytes{std::uint8_t(byte)} {}
    Bytes bytes;
};
// Joins the pieces in list order, with no separators.
Bytes bytesOf(std::initializer_list<Piece> pieces) {
    Bytes out;
    for (const Piece& p : pieces) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

// Bits32 is the default because the piece tests compare against encodeBmp32; only the picture
// tests ask for Bits24.
Bytes recordOf(const ImageControl& image, BitmapForm form = BitmapForm::Bits32) {
    Bytes out;
    platform::appendImageRecord(out, image, form);
    return out;
}

// The atEnd check makes a reader that stops early or reads past the record's last zero byte fail
// the calling test, even when the record itself comes back right.
platform::ImageRecord readRecord(const Bytes& bytes, const std::string& receiver) {
    platform::ByteReader in(bytes);
    platform::ImageRecord record = platform::readImageRecord(in, receiver);
    EXPECT_TRUE(in.atEnd());
    return record;
}

// Returns only the message of a PlatformError, so tests compare the exact text; a read that
// succeeds returns "no error", which never equals an expected message, and any other exception
// type propagates.
std::string readError(const Bytes& bytes, const std::string& receiver) {
    try {
        readRecord(bytes, receiver);
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    return "no error";
}

// A piece as the game leaves it once cut: its bitmap, its index, drawn transparent.
void cutPiece(ImageControl& image, int side, int tag, int left, int top) {
    // The pixel values vary with both x and y, so a flipped row or a swapped column changes the
    // stored bytes.
    Bitmap bitmap(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) bitmap.setPixel(x, y, platform::Pixel(x * 977 + y * 131));
    image.setPicture(std::move(bitmap));
    image.setWidth(side);
    image.setHeight(side);
    image.setTag(tag);
    image.setLeft(left);
    image.setTop(top);
    // A transparent piece gets a Transparent entry written after its picture.
    image.setTransparent(true);
}

// The 61 bytes of a piece image never cut, hidden at (0, 0).
const Bytes kHiddenImage255 =
    bytesOf({"TPF0",  6, "TImage", 8, "Image255", 4, "Left", 2, 0,         3, "Top", 2, 0, 5,
             "Width", 2, 0x69,     6, "Height",   2, 0x69,   7, "Visible", 8, 0,     0});

// The record of the image `receiver` with the BMP image `bmp` as its picture, and nothing else.
Bytes bitmapRecord(const char* receiver, const Bytes& bmp) {
    Bytes record = bytesOf(
        {"TPF0", 6, "TImage", int(std::strlen(receiver)), receiver, 12, "Picture.Data", 10});
    // The payload count covers the class name's length byte (1), "TBitmap" (7), the 4-byte S and
    // the BMP image; for a BMP image of 198 bytes it is 210.
    platform::appendInt32(record, std::int32_t(1 + 7 + 4 + bmp.size()));
    const Bytes name = bytesOf({7, "TBitmap"});
    record.insert(record.end(), name.begin(), name.end());
    // S, the BMP image's byte count, comes straight after the class name and before the image.
    platform::appendInt32(record, std::int32_t(bmp.size()));
    record.insert(record.end(), bmp.begin(), bmp.end());
    // The first zero ends the entries, the second the empty list of owned components; the
    // OwnedComponent case shows that a component in its place is refused.
    record.push_back(0);
    record.push_back(0);
    return record;
}

// The same bytes on every run.
Bytes noise(std::size_t size, std::uint32_t state) {
    // A fixed linear congruential step whose bits 16 to 23 give each byte, so a given seed always
    // yields the same bytes.
    Bytes bytes(size);
    for (std::uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = std::uint8_t(state >> 16);
    }
    return bytes;
}

}  // namespace

TEST(ImageRecordWrite, HiddenImageNeverCutIsTheShortRecord) {
    ImageControl image("Image255");
    image.setVisible(false);
    const Bytes record = recordOf(image);
    // 61 bytes: "TPF0" (4), the class (7) and name (9) with their length bytes, Left and Top at 0
    // (7 and 6), Width and Height at 105 (8 and 9), Visible with type 8 for false (9), and the two
    // closing zeros. There is no Tag entry because the tag is 0.
    ASSERT_EQ(record.size(), 61u);
    EXPECT_EQ(record, kHiddenImage255);
}

TEST(ImageRecordWrite, VisibleCutPieceCarriesItsTagPictureAndTransparency) {
    ImageControl image("Image17");
    cutPiece(image, 219, 5, 100, 50);
    const Bytes bmp = platform::encodeBmp32(image.picture());
    // 219 x 219 pixels of 4 bytes each plus the 54-byte header gives 191,898.
    ASSERT_EQ(bmp.size(), 191898u);  // 54 + 4 x 219 x 219

    // Width and Height are 219, past 127, so they take type 3 with two little-endian bytes, 219
    // then 0; Tag 5, Left 100 and Top 50 fit type 2 with one byte each.
    Bytes expected = bytesOf(
        {"TPF0",         6, "TImage", 7, "Image17", 3, "Tag", 2, 5, 4,        "Left", 2,   100, 3,
         "Top",          2, 50,       5, "Width",   3, 219,   0, 6, "Height", 3,      219, 0,   12,
         "Picture.Data", 10});
    // The payload: 1 + 7 + 4 + 191,898 = 191,910 bytes: "TBitmap", S, the BMP image.
    const Bytes payloadHead = bytesOf({0xA6, 0xED, 0x02, 0, 7, "TBitmap", 0x9A, 0xED, 0x02, 0});
    // The counts are little-endian: 0xA6 0xED 0x02 0 is 191,910 and 0x9A 0xED 0x02 0 is 191,898.
    expected.insert(expected.end(), payloadHead.begin(), payloadHead.end());
    expected.insert(expected.end(), bmp.begin(), bmp.end());
    // Type 9 is true; Transparent is written after the picture.
    const Bytes tail = bytesOf({11, "Transparent", 9, 0, 0});
    expected.insert(expected.end(), tail.begin(), tail.end());

    const Bytes record = recordOf(image);
    // 71 bytes up to the Picture.Data type byte, then 4 for the payload count, 12 for the class
    // name and S, 191,898 for the image, 13 for Transparent and 2 closing zeros: 192,000.
    ASSERT_EQ(record.size(), 192000u);
    EXPECT_EQ(record, expected);
}

// AutoSize (type 9) comes before Picture.Data and Stretch after it. A visible image with tag 0
// gets neither a Visible nor a Tag entry, as the head bytes show.
TEST(ImageRecordWrite, PictureImageCarriesAutoSizeStretchAndA24BitBitmap) {
    ImageControl image("Imag");
    image.setAutoSize(true);
    image.setStretch(true);
    image.setPicture(Bitmap(5, 3, 0x123456));
    const Bytes record = recordOf(image, BitmapForm::Bits24);
    const Bytes head = bytesOf({"TPF0",     6,
                                "TImage",   4,
                                "Imag",     4,
                                "Left",     2,
                                0,          3,
                                "Top",      2,
                                0,          5,
                                "Width",    2,
                                5,          6,
                                "Height",   2,
                                3,          8,
                                "AutoSize", 9,
                                12,         "Picture.Data",
                                10});
    ASSERT_GT(record.size(), head.size());
    EXPECT_EQ(Bytes(record.begin(), record.begin() + std::ptrdiff_t(head.size())), head);
    const Bytes bmp = platform::encodeBmp24(image.picture());
    // After the head: the 4-byte payload count, 8 bytes for the length byte and "TBitmap", 4 for
    // S, the 24-bit image, 9 for the Stretch entry (1 + 7 + 1) and the 2 closing zeros.
    EXPECT_EQ(record.size(), head.size() + 4 + 8 + 4 + bmp.size() + 9 + 2);
    EXPECT_EQ(Bytes(record.end() - 11, record.end()), bytesOf({7, "Stretch", 9, 0, 0}));
}

TEST(ImageRecordWrite, EmptyBitmapHasAPayloadOfSizeZero) {
    ImageControl image("Imag");
    image.setPicture(Bitmap());
    const Bytes record = recordOf(image);
    // The payload count is 12 (1 + 7 + 4) and S is 0, so no BMP bytes follow.
    const Bytes entry = bytesOf({12, "Picture.Data", 10, 12, 0, 0, 0, 7, "TBitmap", 0, 0, 0, 0});
    EXPECT_NE(std::search(record.begin(), record.end(), entry.begin(), entry.end()), record.end());
    const platform::ImageRecord read = readRecord(record, "Imag");
    // An empty bitmap still comes back as a picture holding an empty bitmap, not as no picture.
    ASSERT_TRUE(read.picture && read.picture->bitmap);
    EXPECT_TRUE(read.picture->bitmap->empty());
}

// An integer goes in the smallest of the 1-, 2- and 4-byte forms; a reader takes any form for
// any integer entry.
struct IntegerForm {
    // Type 2 holds one signed byte (-128 to 127), type 3 two little-endian bytes (to 32,767) and
    // type 4 four; for example -129 is 0xFF7F, stored as 0x7F 0xFF.
    int value;
    Bytes encoded;  // type byte and value
};

class IntegerForms : public ::testing::TestWithParam<IntegerForm> {};

TEST_P(IntegerForms, TagAndLeftAreWrittenInTheSmallestForm) {
    ImageControl image("Image0");
    image.setTag(GetParam().value);
    image.setLeft(GetParam().value);
    const Bytes record = recordOf(image);
    const Bytes& value = GetParam().encoded;
    // Tag is written first and Left straight after it, both carrying the same encoded value.
    Bytes entries = bytesOf({3, "Tag"});
    entries.insert(entries.end(), value.begin(), value.end());
    const Bytes left = bytesOf({4, "Left"});
    entries.insert(entries.end(), left.begin(), left.end());
    entries.insert(entries.end(), value.begin(), value.end());
    // The entries begin after "TPF0", "TImage" and "Image0": at byte 18.
    EXPECT_EQ(Bytes(record.begin() + 18, record.begin() + 18 + std::ptrdiff_t(entries.size())),
              entries);
}

TEST_P(IntegerForms, EveryIntegerEntryReadsEveryForm) {
    for (const char* name : {"Tag", "Left", "Top", "Width", "Height"}) {
        Bytes record = bytesOf({"TPF0", 6, "TImage", 6, "Image0", int(std::strlen(name)), name});
        record.insert(record.end(), GetParam().encoded.begin(), GetParam().encoded.end());
        // Ends the entry list and the empty list of owned components.
        record.push_back(0);
        record.push_back(0);
        ImageControl image("Image0");
        platform::applyImageRecord(readRecord(record, "Image0"), image);
        const int got = std::string(name) == "Tag"     ? image.tag()
                        : std::string(name) == "Left"  ? image.left()
                        : std::string(name) == "Top"   ? image.top()
                        : std::string(name) == "Width" ? image.width()
                                                       : image.height();
        EXPECT_EQ(got, GetParam().value) << name;
    }
}

// Each value sits at the edge of a form or just beyond it: 127 and -128 are the last one-byte
// values and 128 and -129 the first two-byte ones; 40,000 and -32,769 need four bytes.
INSTANTIATE_TEST_SUITE_P(
    ImageRecord, IntegerForms,
    ::testing::Values(IntegerForm{-5, {2, 0xFB}}, IntegerForm{96, {2, 0x60}},
                      IntegerForm{127, {2, 0x7F}}, IntegerForm{-128, {2, 0x80}},
                      IntegerForm{128, {3, 0x80, 0x00}}, IntegerForm{200, {3, 0xC8, 0x00}},
                      IntegerForm{-129, {3, 0x7F, 0xFF}}, IntegerForm{32767, {3, 0xFF, 0x7F}},
                      IntegerForm{40000, {4, 0x40, 0x9C, 0x00, 0x00}},
                      IntegerForm{-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}}));

// A Tag of 0 is left out altogether, so neither its length byte nor its name appears anywhere in
// the record.
TEST(ImageRecordWrite, TagOfZeroHasNoEntry) {
    ImageControl image("Image0");
    image.setTag(0);
    const Bytes record = recordOf(image);
    const Bytes tag = bytesOf({3, "Tag"});
    EXPECT_EQ(std::search(record.begin(), record.end(), tag.begin(), tag.end()), record.end());
}

TEST(ImageRecordRead, EveryAttributeComesBack) {
    ImageControl source("Image17");
    // A Left of -40,000 is written in the four-byte form, and Stretch and Visible get their
    // entries.
    cutPiece(source, 23, 96, -40000, 300);
    source.setStretch(true);
    source.setVisible(false);
    ImageControl target("Image17");
    target.setAutoSize(false);
    platform::applyImageRecord(readRecord(recordOf(source), "Image17"), target);
    EXPECT_EQ(target.tag(), 96);
    EXPECT_EQ(target.left(), -40000);
    EXPECT_EQ(target.top(), 300);
    EXPECT_EQ(target.width(), 23);
    EXPECT_EQ(target.height(), 23);
    EXPECT_TRUE(target.stretch());
    EXPECT_TRUE(target.transparent());
    EXPECT_FALSE(target.visible());
    ASSERT_TRUE(target.hasPicture());
    EXPECT_EQ(target.picture(), source.picture());
}

TEST(ImageRecordRead, AttributesWithoutAnEntryKeepTheirValues) {
    ImageControl target("Image255");
    cutPiece(target, 12, 7, 30, 40);
    // The short record has no Tag, Transparent or Picture entry, so those keep the cut piece's
    // values; Width, Left and Visible are overwritten with 105, 0 and false.
    platform::applyImageRecord(readRecord(kHiddenImage255, "Image255"), target);
    EXPECT_EQ(target.tag(), 7);
    EXPECT_TRUE(target.transparent());
    EXPECT_TRUE(target.hasPicture());
    EXPECT_EQ(target.width(), 105);
    EXPECT_EQ(target.left(), 0);
    EXPECT_FALSE(target.visible());
}

// Type 9 sets a boolean and 8 clears it. The entries come in an order unlike the written order,
// and the reader accepts it.
TEST(ImageRecordRead, EntriesInAnotherOrderAndTheOtherBooleanValues) {
    const Bytes record =
        bytesOf({"TPF0",     6, "TImage", 6, "Image3", 7, "Visible", 9, 11, "Transparent",
                 8,          6, "Height", 2, 9,        3, "Tag",     2, 4,  8,
                 "AutoSize", 8, 0,        0});
    ImageControl image("Image3");
    image.setVisible(false);
    image.setTransparent(true);
    image.setAutoSize(true);
    platform::applyImageRecord(readRecord(record, "Image3"), image);
    EXPECT_TRUE(image.visible());
    EXPECT_FALSE(image.transparent());
    EXPECT_FALSE(image.autoSize());
    EXPECT_EQ(image.height(), 9);
    EXPECT_EQ(image.tag(), 4);
}

TEST(ImageRecordRead, PictureOfAnUnknownClassLeavesNoPicture) {
    // The payload count of 11 covers the name's length byte, the 8 characters of "TMetafil" and
    // two more bytes, so the reader can step past a class it does not know.
    const Bytes record = bytesOf({"TPF0", 6, "TImage", 4, "Imag", 12, "Picture.Data", 10, 11, 0, 0,
                                  0, 8, "TMetafil", 1, 2, 0, 0});
    ImageControl image("Imag");
    image.setPicture(Bitmap(4, 4));
    platform::applyImageRecord(readRecord(record, "Imag"), image);
    // The bitmap set beforehand is cleared, not kept.
    EXPECT_FALSE(image.hasPicture());
}

TEST(ImageRecordRead, JpegPictureIsDecoded) {
    // A 16 x 8 JPEG of one grey, from libjpeg.
    const Bytes jpeg = testkit::compressJpeg(16, 8, JCS_GRAYSCALE, 1, Bytes(16 * 8, 0x80));
    Bytes record = bytesOf({"TPF0", 6, "TImage", 4, "Imag", 12, "Picture.Data", 10});
    // A TJPEGImage payload has the same shape as a TBitmap one: the class name, a 4-byte byte
    // count, then the data.
    platform::appendInt32(record, std::int32_t(1 + 10 + 4 + jpeg.size()));
    const Bytes name = bytesOf({10, "TJPEGImage"});
    record.insert(record.end(), name.begin(), name.end());
    platform::appendInt32(record, std::int32_t(jpeg.size()));
    record.insert(record.end(), jpeg.begin(), jpeg.end());
    record.push_back(0);
    record.push_back(0);
    const platform::ImageRecord read = readRecord(record, "Imag");
    ASSERT_TRUE(read.picture && read.picture->bitmap);
    EXPECT_EQ(read.picture->bitmap->width(), 16);
    EXPECT_EQ(read.picture->bitmap->height(), 8);
}

// A saved game's bitmap is read as it was stored: an alpha mask its header names is not used.
TEST(ImageRecordRead, ABitmapKeepsItsStoredColoursWhateverItsAlpha) {
    // A 124-byte header with bitfields: masks for red, green, blue and alpha. The two pixels store
    // the same blue 0, green 40 and red 200, with alpha 255 and 0.
    const Bytes bmp = testkit::BmpFile{
        .headerSize = 124,
        .width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
        .rows = {{0, 40, 200, 255, 0, 40, 200,
                  0}}}.build();
    const platform::ImageRecord read = readRecord(bitmapRecord("Imag", bmp), "Imag");
    ASSERT_TRUE(read.picture && read.picture->bitmap);
    // Both pixels come back as 0xC82800 whatever their alpha byte holds.
    EXPECT_EQ(read.picture->bitmap->pixel(0, 0), 0xC82800u);
    EXPECT_EQ(read.picture->bitmap->pixel(1, 0), 0xC82800u);
}

// Damaged records: what the player reads.
struct Damage {
    const char* name;
    Bytes record;
    const char* message;
};

class DamagedRecord : public ::testing::TestWithParam<Damage> {};

// Before an entry is reached, the bare stream message is given; inside an entry it is prefixed
// with "Error reading", the component and the entry name.
TEST_P(DamagedRecord, IsRefusedWithItsMessage) {
    EXPECT_EQ(readError(GetParam().record, "Image17"), GetParam().message);
}

// A 6 x 6 piece keeps the record small, so the truncation test can try every prefix of it.
Bytes cutPieceRecord() {
    ImageControl image("Image17");
    cutPiece(image, 6, 5, 100, 50);
    return recordOf(image);
}

// The cut piece's record with the bytes `delta` bytes after the first `anchor` replaced.
Bytes patched(const char* anchor, std::ptrdiff_t delta, const Bytes& with) {
    Bytes record = cutPieceRecord();
    const auto at = std::search(record.begin(), record.end(), anchor, anchor + std::strlen(anchor));
    std::copy(with.begin(), with.end(), at + delta);
    return record;
}

// In the payload, after "TBitmap": S at 7, the BMP image at 11 (its size at 13, its height at
// 33). After "Picture.Data": the type byte at 12, the payload's byte count at 13.
INSTANTIATE_TEST_SUITE_P(
    ImageRecord, DamagedRecord,
    ::testing::Values(
        Damage{"WrongSignature", patched("TPF0", 3, bytesOf({"1"})), "Invalid stream format"},
        Damage{"TextForm", bytesOf({"object Image17: TImage"}), "Invalid stream format"},
        Damage{"Empty", {}, "Stream read error"},
        Damage{"UnknownEntry", bytesOf({"TPF0", 6, "TImage", 7, "Image17", 5, "Align", 2, 1, 0, 0}),
               "Error reading Image17.Align: Property Align does not exist"},
        Damage{"BinaryForLeft",
               bytesOf({"TPF0", 6, "TImage", 7, "Image17", 4, "Left", 10, 0, 0, 0, 0, 0, 0}),
               "Error reading Image17.Left: Invalid property value"},
        Damage{"IntegerForVisible",
               bytesOf({"TPF0", 6, "TImage", 7, "Image17", 7, "Visible", 2, 0, 0, 0}),
               "Error reading Image17.Visible: Invalid property value"},
        Damage{"IntegerForPicture",
               bytesOf({"TPF0", 6, "TImage", 7, "Image17", 12, "Picture.Data", 2, 0, 0, 0}),
               "Error reading Image17.Picture.Data: Invalid property value"},
        Damage{"CutInsideAnEntry", bytesOf({"TPF0", 6, "TImage", 7, "Image17", 5, "Width", 3, 1}),
               "Error reading Image17.Width: Stream read error"},
        Damage{"CutBeforeTheEnd", bytesOf({"TPF0", 6, "TImage", 7, "Image17", 0}),
               "Stream read error"},
        Damage{"NotBM", patched("TBitmap", 11, bytesOf({"XM"})),
               "Error reading Image17.Picture.Data: Bitmap image is not valid"},
        Damage{"SBeyondThePayload", patched("TBitmap", 7, {0xFF}),
               "Error reading Image17.Picture.Data: Bitmap image is not valid"},
        Damage{"PayloadBeyondTheData", patched("Picture.Data", 13, {0xFF, 0xFF, 0}),
               "Error reading Image17.Picture.Data: Stream read error"},
        Damage{"BmpHeightBeyondItsPixels", patched("TBitmap", 33, {60}),
               "Error reading Image17.Picture.Data: Bitmap image is not valid"},
        Damage{"AnotherComponent", patched("Image17", 6, bytesOf({"8"})),
               "Error reading Image17: wrong component name \"Image18\""},
        Damage{"OwnedComponent", bytesOf({"TPF0", 6, "TImage", 7, "Image17", 0, 6, "TImage"}),
               "Invalid stream format"}),
    [](const auto& test) { return std::string(test.param.name); });

// The BMP header's size of the whole image is not trusted, as the picture loader does not
// trust it; S, the size before the image, is.
TEST(ImageRecordRead, BmpSizeFieldThatDisagreesWithSIsIgnored) {
    ImageControl source("Image17");
    cutPiece(source, 6, 5, 100, 50);
    // The size field at offset 13 of the BMP image is set to 0, has its low byte set to 1, or is
    // set to 0xFFFFFFFF, and the decoded bitmap is the source's each time.
    for (const Bytes& size : {Bytes{0, 0, 0, 0}, Bytes{0x01}, Bytes{0xFF, 0xFF, 0xFF, 0xFF}}) {
        const platform::ImageRecord read = readRecord(patched("TBitmap", 13, size), "Image17");
        ASSERT_TRUE(read.picture && read.picture->bitmap);
        EXPECT_EQ(*read.picture->bitmap, source.picture());
    }
}

TEST(ImageRecordRead, RecordCutShortAnywhereEndsInStreamReadError) {
    const Bytes whole = cutPieceRecord();
    // Every prefix, from empty up to one byte short, is tried; the empty one gives the bare
    // message, and the others may carry an "Error reading" prefix, which is why only the ending is
    // checked.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::string message =
            readError(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size)), "Image17");
        ASSERT_TRUE(message.ends_with("Stream read error")) << size << ": " << message;
    }
}

// A record in the form a saved game holds is read from a file with its rows going straight
// into the bitmap (32 bits, the pieces) or decoded a part at a time (24 bits, the picture, its
// rows padded): the picture is the decoder's, bottom-up or top-down, of an odd or an even
// height, whatever the fourth byte of a pixel holds.
TEST(ImageRecordReadFromAFile, SavedGamesFormGivesWhatTheDecoderGives) {
    const testkit::TempDir folder;
    const std::string path = folder.file("record");
    // A width of 150 gives 600-byte rows at 32 bits and 450-byte rows padded to 452 at 24 bits; a
    // negative height marks a top-down file.
    for (const int bits : {32, 24})
        for (const int height : {151, -151, 150}) {
            testkit::BmpFile file{.width = 150, .height = height, .bits = bits};
            for (int y = 0; y < std::abs(height); ++y)
                file.rows.push_back(noise(std::size_t(bits / 8 * 150), std::uint32_t(y)));
            const Bytes bmp = file.build();
            // plainBmp, given the bytes and their count, reports that the image is in the plain
            // layout, and its orientation and depth, before the record is read from the file.
            const std::optional<platform::PlainBmp> form = platform::plainBmp(bmp, bmp.size());
            ASSERT_TRUE(form) << bits << " " << height;
            EXPECT_EQ(form->topDown, height < 0);
            EXPECT_EQ(form->bits, bits);
            const Bitmap decoded = platform::decodeBmp(bmp);
            const Bytes record = bitmapRecord("Image17", bmp);
            testkit::writeFile(path, record);

            platform::FileStream stream = platform::FileStream::openRead(path);
            platform::ByteReader in(stream);
            const platform::ImageRecord read = platform::readImageRecord(in, "Image17");
            EXPECT_TRUE(in.atEnd());
            ASSERT_TRUE(read.picture && read.picture->bitmap) << bits << " " << height;
            EXPECT_EQ(read.picture->graphicClass, "TBitmap");
            EXPECT_EQ(*read.picture->bitmap, decoded) << bits << " " << height;
            // The same record read from memory must give the same bitmap as the file read.
            EXPECT_EQ(*readRecord(record, "Image17").picture->bitmap, decoded)
                << bits << " " << height;
        }
}

TEST(ImageRecordReadFromAFile, CutShortAnywhereInItsRowsEndsInStreamReadError) {
    const testkit::TempDir folder;
    const std::string path = folder.file("record");
    for (const int bits : {32, 24}) {
        testkit::BmpFile file{.width = 150, .height = 151, .bits = bits};
        for (int y = 0; y < 151; ++y)
            file.rows.push_back(noise(std::size_t(bits / 8 * 150), std::uint32_t(y)));
        const Bytes record = bitmapRecord("Image17", file.build());
        // Inside the first block read, past it, and one byte short of the last pixel.
        for (const std::size_t cut : {std::size_t(500), std::size_t(40000), record.size() - 3}) {
            testkit::writeFile(path, Bytes(record.begin(), record.begin() + std::ptrdiff_t(cut)));
            platform::FileStream stream = platform::FileStream::openRead(path);
            platform::ByteReader in(stream);
            // Every cut lands inside the BMP image, so the message always names Picture.Data.
            try {
                platform::readImageRecord(in, "Image17");
                ADD_FAILURE() << bits << " " << cut << ": read";
            } catch (const platform::PlatformError& e) {
                EXPECT_STREQ(e.what(), "Error reading Image17.Picture.Data: Stream read error")
                    << bits << " " << cut;
            }
        }
    }
}

// readInto gives the stream's bytes whether they have been pulled in or come straight from it.
TEST(ByteReaderOverAStream, ReadIntoTakesWhatIsPulledInAndTheRestStraight) {
    const Bytes bytes = noise(100000, 7);
    platform::MemoryStream stream(bytes);
    platform::ByteReader in(stream);
    // The 10 bytes are taken from a block pulled in, so the 60,000 bytes that follow come partly
    // from that block and partly straight from the stream.
    in.readBytes(10);  // pulls in a block
    Bytes large(60000);
    in.readInto(large);
    EXPECT_TRUE(std::equal(large.begin(), large.end(), bytes.begin() + 10));
    EXPECT_EQ(in.position(), 60010u);
    Bytes small(4);
    in.readInto(small);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), bytes.begin() + 60010));
    // One byte more than remains is refused; the next read still starts at 60,014, so the refused
    // read did not move the position.
    Bytes tooMany(bytes.size() - 60014 + 1);
    EXPECT_THROW(in.readInto(tooMany), platform::PlatformError);
    Bytes rest(bytes.size() - 60014);
    in.readInto(rest);
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 60014));
    EXPECT_TRUE(in.atEnd());
}

// A stream read in blocks gives the same values as the bytes in memory, across the edges of
// its blocks and for values larger than a block.
TEST(ByteReaderOverAStream, ReadsAcrossBlocksAndFindsTheEnd) {
    const std::size_t block = std::size_t(8) << 10;  // the reader's
    // Three blocks and 10 bytes. The values i * 7 + i / 251 differ from position to position, so a
    // misplaced read shows up.
    Bytes bytes(3 * block + 10);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 7 + i / 251);
    platform::MemoryStream stream(bytes);
    platform::ByteReader in(stream);

    const auto first = in.readBytes(block - 2);
    EXPECT_TRUE(std::equal(first.begin(), first.end(), bytes.begin()));
    // Read little-endian across the first block edge, as the expected value is built.
    const std::uint32_t straddling = std::uint32_t(in.readInt32());  // 2 bytes in each block
    EXPECT_EQ(straddling,
              std::uint32_t(bytes[block - 2] | bytes[block - 1] << 8 | bytes[block] << 16 |
                            std::uint32_t(bytes[block + 1]) << 24));
    const auto large = in.readBytes(2 * block);  // more than a block at once
    EXPECT_TRUE(std::equal(large.begin(), large.end(), bytes.begin() + std::ptrdiff_t(block + 2)));
    // 3 x 8,192 + 2 = 24,578 bytes read, leaving 8.
    EXPECT_EQ(in.position(), 3 * block + 2);
    EXPECT_FALSE(in.atEnd());
    EXPECT_THROW(in.readBytes(0x7FFFFFFF), platform::PlatformError);  // refused, not allocated
    // The refused read did not move the position: exactly the 8 remaining bytes can still be read,
    // after which the reader is at the end.
    in.readBytes(8);
    EXPECT_TRUE(in.atEnd());
    EXPECT_THROW(in.readByte(), platform::PlatformError);
}

// A sink with a flush hands on the same bytes in few large blocks, its buffer never growing
// past about one: a worker saving a game adds little to its memory.
TEST(ByteSinkToAFile, HandsOnTheSameBytesInLargeBlocks) {
    ImageControl picture("Imag");
    picture.setPicture(Bitmap(700, 600, 0x102030));  // a 24-bit image of about 1.2 MB
    ImageControl piece("Image0");
    cutPiece(piece, 219, 1, 2, 3);

    Bytes inMemory;
    for (int i = 0; i < 8; ++i) platform::appendImageRecord(inMemory, piece, BitmapForm::Bits32);
    platform::appendImageRecord(inMemory, picture, BitmapForm::Bits24);

    Bytes buffer;
    Bytes handedOn;
    std::vector<std::size_t> blocks;
    // The callback gets each block the sink hands on; it records the block's size and keeps its
    // bytes, so both the content and the size of the pieces can be checked.
    platform::ByteSink sink(buffer, [&](std::span<const std::uint8_t> block) {
        blocks.push_back(block.size());
        handedOn.insert(handedOn.end(), block.begin(), block.end());
    });
    for (int i = 0; i < 8; ++i) platform::writeImageRecord(sink, piece, BitmapForm::Bits32);
    platform::writeImageRecord(sink, picture, BitmapForm::Bits24);
    // Hands on whatever is still buffered; without it the last bytes would be missing from
    // handedOn.
    sink.flush();

    // Writing through the sink must give the same bytes as appending the same records to one
    // vector.
    EXPECT_EQ(handedOn, inMemory);
    // About 2.8 MB is handed on, so this allows at most 22 blocks, averaging close to 128 KiB.
    EXPECT_LE(blocks.size(), handedOn.size() / (128 << 10) + 1);
    EXPECT_LE(buffer.capacity(), (260u << 10));
    // The flush leaves the buffer empty while its capacity stays within 260 KiB.
    EXPECT_TRUE(buffer.empty());
}

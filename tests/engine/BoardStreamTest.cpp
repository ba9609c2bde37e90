/*
 * Checks that a game in play survives being written to a .pzl file and read back. It also checks
 * that a damaged, short, missing or unwritable file is refused with the player's message while the
 * game in play stays as it was. paintGame fills the shared Game and the recording host with a
 * fully known game, state() captures everything a load could touch, and expectSameState compares
 * two captures. Most tests save a 3 x 6 game, paint a 2 x 4 game over it so every loaded value has
 * to come from the file, then load and compare. The last tests use the in-memory snapshot that
 * WriteBoard and ReadBoard keep in Engine.BoardStream when given an empty name.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SavedGameBytes.h"
#include "engine/BoardStream.h"
#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "engine/SaveLoad.h"
#include "platform/forms/ComponentStream.h"
#include "platform/forms/PlatformError.h"
#include "platform/forms/Stream.h"
#include "storage/BoardFile.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::recordOffset;

using platform::Bitmap;
using platform::ImageControl;
using Bytes = std::vector<std::uint8_t>;

// What a player could tell of a piece image.
struct ImageState {
    // Kept so that expectSameState can report a mismatch by the image's name.
    std::string name;
    int left, top, width, height, tag;
    bool visible, transparent, autoSize, stretch, hasPicture;
    // Compared whole, pixels included, through the defaulted operator== below.
    Bitmap picture;
    friend bool operator==(const ImageState&, const ImageState&) = default;
};

// Reads every property through the image's getters, so two states are equal only if a load
// restored all of them.
ImageState stateOf(const ImageControl& image) {
    return {image.name(),     image.left(),    image.top(),        image.width(),
            image.height(),   image.tag(),     image.visible(),    image.transparent(),
            image.autoSize(), image.stretch(), image.hasPicture(), image.picture()};
}

// The whole of the game in play, the windows' part included.
struct GameState {
    int Rows, Cols, Count, PicHeight, PicWidth, Elapsed;
    bool Stopped;
    decltype(TGame::Rotation) Rotation;
    // Copied row by row out of Game.Links, so that the Links of two states compare with ==.
    std::vector<std::array<int, kMaxPieces + 1>> Links;
    // All kGridSide x kGridSide images in row order, hidden ones included, so a load that touches
    // an image off the board shows up.
    std::vector<ImageState> pieces;
    ImageState picture;
    // The host's clock, menu state and repaint count: the windows' part that a load changes.
    bool clock;
    MenuState menu;
    int repaints;
};

// Compares field by field, so that a failure names what changed.
void expectSameState(const GameState& got, const GameState& want) {
    EXPECT_EQ(got.Rows, want.Rows);
    EXPECT_EQ(got.Cols, want.Cols);
    EXPECT_EQ(got.Count, want.Count);
    EXPECT_EQ(got.PicHeight, want.PicHeight);
    EXPECT_EQ(got.PicWidth, want.PicWidth);
    EXPECT_EQ(got.Elapsed, want.Elapsed);
    EXPECT_EQ(got.Stopped, want.Stopped);
    EXPECT_TRUE(got.Rotation == want.Rotation) << "Rotation differs";
    EXPECT_TRUE(got.Links == want.Links) << "Links differ";
    for (std::size_t k = 0; k < want.pieces.size(); ++k)
        EXPECT_TRUE(got.pieces[k] == want.pieces[k]) << "piece image " << want.pieces[k].name;
    EXPECT_TRUE(got.picture == want.picture) << "picture image";
    EXPECT_EQ(got.clock, want.clock);
    EXPECT_TRUE(got.menu == want.menu) << "menu";
    EXPECT_EQ(got.repaints, want.repaints);
}

// Runs action and returns the message of the PlatformError it throws; any other exception passes
// through to the test.
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::PlatformError& e) {
        return e.what();
    }
    // Lets one EXPECT_EQ tell an action that succeeded from one that failed with the expected
    // text.
    return "no error";
}

// Engine tests over the recording host, with a game painted directly into Game instead of dealt
// from a picture.
class BoardStreamTest : public testing_support::EngineFixture {
protected:
    // A game in play of rows x cols pieces of one side, laid out and linked after `seed`;
    // the pieces of any game before are hidden as ClearBoard leaves them.
    void paintGame(int rows, int cols, int side, int seed) {
        // Hides the earlier game's pieces first, so images beyond rows x cols keep ClearBoard's
        // state whichever game came before.
        ClearBoard(Game);
        Game.Rows = rows;
        Game.Cols = cols;
        Game.Count = rows * cols;
        for (int row = 1; row <= rows; ++row) {
            for (int col = 1; col <= cols; ++col) {
                // Pieces are numbered row by row from 1: in a 3 x 6 game, row 2, column 1 is index
                // 7.
                const int index = col + (row - 1) * cols;
                Bitmap bitmap(side, side);
                // Only the inside is painted, leaving a one-pixel border; the colours come from
                // the position offset by seed and index.
                for (int y = 1; y < side - 1; ++y)
                    for (int x = 1; x < side - 1; ++x)
                        bitmap.setPixel(x, y,
                                        testing_support::CoordinateColour(x + seed, y + index));
                ImageControl& piece = *Game.Pieces[row][col];
                piece.setPicture(std::move(bitmap));
                piece.setWidth(side);
                piece.setHeight(side);
                // Places depend on seed so the two games' pieces lie apart; with seed 1, piece 1
                // sits at left 191, top 26.
                piece.setLeft(seed * 300 + index * 41 - 150);
                piece.setTop(seed * 7 + index * 19);
                piece.setTag(index);
                piece.setTransparent(true);
                piece.setVisible(true);
                // Rotations cycle through 1..4; piece 1 of seed 1 gets (1 + 1) % 4 + 1 = 3.
                Game.Rotation[row][col] = (index + seed) % 4 + 1;
            }
        }
        // Links 1 to 2, 2 to 1 + cols and the last two pieces: in 3 x 6 that is 1-2, 2-7 and
        // 17-18; in 2 x 4 it is 1-2, 2-5 and 7-8.
        const auto link = [](int a, int b) { SetLink(Game, a, b, 1); };
        link(1, 2);
        link(2, 1 + cols);
        link(Game.Count - 1, Game.Count);
        // 107 for seed 1, 207 for seed 2.
        Game.Elapsed = 100 * seed + 7;
        // 61 x 31 for the 3 x 6 game of seed 1, 42 x 22 for the 2 x 4 game of seed 2.
        setPicture(testing_support::CoordinatePicture(cols * 10 + seed, rows * 10 + seed));
        // Taken from the host's picture after setPicture, so PicWidth and PicHeight match the size
        // it holds.
        Game.PicWidth = host.picture.width();
        Game.PicHeight = host.picture.height();
        Game.Stopped = false;
        // Clock running and menu in the playing state, so a load has window state to restore or to
        // leave alone.
        host.setClockEnabled(true);
        host.SetMenuState(kMenuPlaying);
    }

    // Captures everything expectSameState compares; Links and pieces are filled in after the brace
    // initialiser.
    GameState state() const {
        GameState s{Game.Rows,
                    Game.Cols,
                    Game.Count,
                    Game.PicHeight,
                    Game.PicWidth,
                    Game.Elapsed,
                    Game.Stopped,
                    Game.Rotation,
                    {},
                    {},
                    stateOf(host.picture),
                    host.clockEnabled,
                    host.menu,
                    host.repaints};
        s.Links.assign(Game.Links.begin(), Game.Links.end());
        for (int row = 1; row <= kGridSide; ++row)
            for (int col = 1; col <= kGridSide; ++col)
                s.pieces.push_back(stateOf(*Game.Pieces[row][col]));
        return s;
    }

    // The 3 x 6 game of the tests, saved, and the other game that is in play when it loads.
    std::string saveTheGame(const std::function<void()>& damage = [] {}) {
        // 3 rows of 6 pieces of side 10, seed 1, with the damage applied between painting and
        // saving.
        paintGame(3, 6, 10, 1);
        damage();
        SaveGame(Game, path);
        // SaveGame adds .pzl to a name without it, as SavedGameName shows, so the file is path
        // plus .pzl.
        return path + ".pzl";
    }
    // Another size, piece side and seed, so a load that kept any of this game's values would be
    // caught.
    void playAnotherGame() { paintGame(2, 4, 14, 2); }

    std::string path = folder.file("game");
};

TEST(SavedGameName, PzlIsAppendedUnlessTheNameHoldsIt) {
    // The extension is matched case-sensitively and anywhere in the path: a .pzl in a folder name
    // or followed by more text also keeps the name as chosen.
    const std::pair<const char*, const char*> cases[] = {
        {"game", "game.pzl"},
        {"game.PZL", "game.PZL.pzl"},
        {"game.pzl.old", "game.pzl.old"},
        {"/home/me/game.pzl", "/home/me/game.pzl"},
        {"/home/a.pzl/game", "/home/a.pzl/game"},
    };
    for (const auto& [chosen, saved] : cases) EXPECT_EQ(SavedGameName(chosen), saved) << chosen;
}

TEST_F(BoardStreamTest, GameOfThreeBySixIsSavedAndLoaded) {
    paintGame(3, 6, 10, 1);
    const GameState saved = state();
    SaveGame(Game, path);
    expectSameState(state(), saved);  // saving changes nothing

    // 256 records: row 1 holds the 6 pieces of the first row, then 10 hidden images.
    const Bytes file = testkit::readFile(path + ".pzl");
    // Parses the bytes with the storage layer directly, apart from LoadGame.
    const storage::BoardFile read = storage::readBoardFile(file);
    // One record per grid cell, 16 x 16, whatever the game's size.
    ASSERT_EQ(read.Images.size(), 256u);
    for (std::size_t k = 0; k < 16; ++k) {
        // An absent Visible counts as shown and an absent Tag as 0, so only the first six records
        // of row 1 read as shown with tags 1..6.
        EXPECT_EQ(read.Images[k].visible.value_or(true), k < 6) << k;
        EXPECT_EQ(read.Images[k].tag.value_or(0), k < 6 ? int(k) + 1 : 0) << k;
    }

    playAnotherGame();
    // Taken after the other game was painted, so only the load's own repaints are counted.
    const int repaints = host.repaints;
    LoadGame(Game, path + ".pzl");

    // The loaded game must equal the saved one except for what a load sets by itself.
    GameState expected = saved;
    for (ImageState& piece : expected.pieces) piece.transparent = true;  // every image read
    expected.menu = kMenuAfterLoad;
    expected.repaints = repaints + 2;  // the board cleared, then shown
    expectSameState(state(), expected);

    int visible = 0;
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col) visible += Game.Pieces[row][col]->visible();
    // Exactly the 18 pieces of the 3 x 6 game are shown, none of the images beyond it.
    EXPECT_EQ(visible, 18);
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 6; ++col)
            EXPECT_EQ(Game.Pieces[row][col]->tag(), col + (row - 1) * 6);
    EXPECT_EQ(Game.Count, 18);
    // 61 x 31 and 107 are the values paintGame gives seed 1.
    EXPECT_EQ(Game.PicWidth, 61);
    EXPECT_EQ(Game.PicHeight, 31);
    EXPECT_EQ(Game.Elapsed, 107);
    EXPECT_FALSE(Game.Stopped);
    EXPECT_TRUE(host.clockEnabled);

    // The loaded links make the groups: 1, 2 and 7 move together; 5, joined to 2 in the game
    // before, stays.
    const auto left = [](int index) { return PieceOf(Game, index).left(); };
    // Piece 5 is linked to 2 only in the 2 x 4 game, so it tells whether the load replaced the
    // links or added to them.
    const int before[] = {left(1), left(2), left(7), left(5)};
    // Moves the group holding piece 1 by 10 pixels to the right.
    MoveGroup(Game, 1, 10, 0, true);
    EXPECT_EQ(left(1), before[0] + 10);
    EXPECT_EQ(left(2), before[1] + 10);
    EXPECT_EQ(left(7), before[2] + 10);
    EXPECT_EQ(left(5), before[3]);
}

TEST_F(BoardStreamTest, SavingUnderAnExistingNameReplacesTheFile) {
    testkit::writeFile(path + ".pzl", std::string("an older file"));
    saveTheGame();
    playAnotherGame();
    LoadGame(Game, path + ".pzl");
    EXPECT_EQ(Game.Count, 18);
}

// A file another tool wrote: bytes after the picture record, and a picture whose BMP header
// gives the size of the whole image wrong. It loads as the game it holds.
TEST_F(BoardStreamTest, FileWithBytesAfterThePictureLoadsAsSaved) {
    const std::string file = saveTheGame();
    const GameState saved = state();
    Bytes bytes = testkit::readFile(file);
    // The search for BM starts past the data that follows the image records, so it finds the
    // picture's bitmap, not a piece's.
    const std::size_t picture = recordOffset(bytes, 256) + 1024 + 262144;
    const char bm[] = "BM";
    const auto header =
        std::search(bytes.begin() + std::ptrdiff_t(picture), bytes.end(), bm, bm + 2);
    ASSERT_NE(header, bytes.end());
    // Zeroes the four bytes after BM, the BMP header's field for the size of the whole file.
    std::fill(header + 2, header + 6, 0);
    // A stray TPF0 signature and three zero bytes after the last record.
    bytes.insert(bytes.end(), {'T', 'P', 'F', '0', 0, 0, 0});
    testkit::writeFile(file, bytes);

    playAnotherGame();
    const int repaints = host.repaints;
    LoadGame(Game, file);
    GameState expected = saved;
    // Expected as in the plain save and load: neither change may alter what loads.
    for (ImageState& piece : expected.pieces) piece.transparent = true;
    expected.menu = kMenuAfterLoad;
    expected.repaints = repaints + 2;
    expectSameState(state(), expected);
}

// A file that cannot be used: the error the player reads and a game in play that goes on
// exactly as it was.
struct BadFile {
    const char* name;
    std::function<void()> beforeSave;   // spoils the game that is saved
    std::function<void(Bytes&)> patch;  // or the bytes of the file
    std::string message;
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// Replaces the first `text` inside record k.
std::function<void(Bytes&)> replaceInRecord(int k, std::string text, std::string with) {
    // The search starts at record k and runs to the file's end; with is written over the bytes
    // from the match on, without changing the file's length.
    return [=](Bytes& file) {
        const auto start = file.begin() + std::ptrdiff_t(recordOffset(file, k));
        const auto at = std::search(start, file.end(), text.begin(), text.end());
        // An ASSERT here leaves only the lambda; the load then succeeds on an undamaged file and
        // the message check fails as well.
        ASSERT_NE(at, file.end());
        std::copy(with.begin(), with.end(), at);
    };
}

// Writes value little-endian over the four bytes at offset at; offsets 0 and 4 hold Rows and Cols,
// as the messages of the cases below show.
std::function<void(Bytes&)> setInt32(std::size_t at, std::int32_t value) {
    return [=](Bytes& file) {
        for (int i = 0; i < 4; ++i)
            file[at + std::size_t(i)] = std::uint8_t(std::uint32_t(value) >> (8 * i));
    };
}

// Placeholders for the cases that damage only the bytes or only the game.
const std::function<void()> kNothing = [] {};
const std::function<void(Bytes&)> kAsSaved = [](Bytes&) {};

class BadFileTest : public BoardStreamTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsRefusedAndTheGameInPlayGoesOn) {
    // The damaged game is saved before the other game is painted, so the state to keep is that of
    // the 2 x 4 game.
    const std::string file = saveTheGame(GetParam().beforeSave);
    Bytes bytes = testkit::readFile(file);
    GetParam().patch(bytes);
    testkit::writeFile(file, bytes);

    playAnotherGame();
    const GameState before = state();
    EXPECT_EQ(errorOf([&] { LoadGame(Game, file); }), GetParam().message);
    expectSameState(state(), before);
}

// Images are named by grid cell, row by row from 0: Image17 is row 2, column 2 and Image37 row 3,
// column 6; Image48 and Image255 lie outside the 3 x 6 game and have their own rules.
INSTANTIATE_TEST_SUITE_P(
    SavedGame, BadFileTest,
    ::testing::Values(
        BadFile{"NoRows", kNothing, setInt32(0, 0),
                "Invalid stream format: Rows is 0, not in 1..16"},
        BadFile{"SeventeenRows", kNothing, setInt32(0, 17),
                "Invalid stream format: Rows is 17, not in 1..16"},
        BadFile{"SeventeenColumns", kNothing, setInt32(4, 17),
                "Invalid stream format: Cols is 17, not in 1..16"},
        BadFile{"NegativeTime", [] { Game.Elapsed = -1; }, kAsSaved,
                "Invalid stream format: Elapsed is -1"},
        BadFile{"WrongSignature", kNothing, replaceInRecord(0, "TPF0", "TPF5"),
                "Invalid stream format"},
        BadFile{"PictureWithoutSignature", kNothing, replaceInRecord(256, "TPF0", "XPF0"),
                "Invalid stream format"},
        BadFile{"DamagedBitmap", kNothing, replaceInRecord(17, "BM", "XM"),
                "Error reading Image17.Picture.Data: Bitmap image is not valid"},
        BadFile{"UnknownEntry", kNothing, replaceInRecord(5, "Left", "Lefx"),
                "Error reading Image5.Lefx: Property Lefx does not exist"},
        BadFile{"WrongEntryType", kNothing, replaceInRecord(100, "Visible\x08", "Visible\x02"),
                "Error reading Image100.Visible: Invalid property value"},
        BadFile{"ForeignRecord", kNothing, replaceInRecord(3, "Image3", "Image9"),
                "Error reading Image3: wrong component name \"Image9\""},
        BadFile{"RotationZeroOnTheBoard", [] { Game.Rotation[2][3] = 0; }, kAsSaved,
                "Invalid stream format: Rotation[2, 3] is 0, not in 1..4"},
        BadFile{"RotationSevenOnTheBoard", [] { Game.Rotation[3][6] = 7; }, kAsSaved,
                "Invalid stream format: Rotation[3, 6] is 7, not in 1..4"},
        BadFile{"RotationFiveOffTheBoard", [] { Game.Rotation[10][10] = 5; }, kAsSaved,
                "Invalid stream format: Rotation[10, 10] is 5, not in 0..4"},
        BadFile{"LinkOfTwo", [] { Game.Links[1][2] = Game.Links[2][1] = 2; }, kAsSaved,
                "Invalid stream format: Links[1, 2] is 2, not 0 or 1"},
        BadFile{"OneSidedLink", [] { Game.Links[9][3] = 1; }, kAsSaved,
                "Invalid stream format: Links[9, 3] has no link back"},
        BadFile{"PieceLinkedToItself", [] { Game.Links[4][4] = 1; }, kAsSaved,
                "Invalid stream format: Links[4, 4] joins a piece to itself"},
        BadFile{"LinkOffTheBoard", [] { Game.Links[1][19] = Game.Links[19][1] = 1; }, kAsSaved,
                "Invalid stream format: Links[1, 19] joins a piece beyond the 18 pieces of the "
                "board"},
        BadFile{"PieceNotSquare", [] { Game.Pieces[2][2]->setWidth(11); }, kAsSaved,
                "Invalid stream format: Image17 is 11 x 10, not square"},
        BadFile{"PictureOfAnotherSize", [] { Game.Pieces[1][2]->setPicture(Bitmap(12, 12)); },
                kAsSaved,
                "Invalid stream format: the picture of Image1 is 12 x 12, the image 10 x 10"},
        BadFile{"PiecesOfTwoSizes",
                [] {
                    // Changes the last board piece while Image0 keeps side 10, so the pieces'
                    // sizes disagree.
                    ImageControl& piece = *Game.Pieces[3][6];
                    piece.setPicture(Bitmap(12, 12));
                    piece.setWidth(12);
                    piece.setHeight(12);
                },
                kAsSaved, "Invalid stream format: Image37 is 12 pixels wide, Image0 10"},
        BadFile{"PieceWithoutPicture", [] { Game.Pieces[1][1]->clearPicture(); }, kAsSaved,
                "Invalid stream format: Image0 has no picture"},
        BadFile{"PieceShownOffTheBoard", kNothing,
                replaceInRecord(48, "Visible\x08", "Visible\x09"),
                "Invalid stream format: Image48 lies outside the board and is shown"},
        BadFile{"NonSquarePictureOffTheBoard",
                [] { Game.Pieces[16][16]->setPicture(Bitmap(3, 4)); }, kAsSaved,
                "Invalid stream format: the picture of Image255 is 3 x 4, not square"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(BoardStreamTest, FileCutShortIsRefusedAndTheGameInPlayGoesOn) {
    const Bytes whole = testkit::readFile(saveTheGame());
    // Offset where the data after the 256 image records starts.
    const std::size_t rotation = recordOffset(whole, 256);
    // Cuts in the header, just before the second record, inside a piece record, at the last image
    // record, at the start of the following data, inside it, at the picture record and near the
    // end.
    const std::size_t cuts[] = {0,
                                3,
                                12,
                                recordOffset(whole, 1) - 1,
                                recordOffset(whole, 17) + 200,
                                recordOffset(whole, 255),
                                rotation,
                                rotation + 1024 + 4 * 300,
                                rotation + 1024 + 262144,
                                whole.size() - 100,
                                whole.size() - 1};
    playAnotherGame();
    const GameState before = state();
    const std::string file = folder.file("short.pzl");
    // All cuts load into the same game in play; its state is compared once, after the last one.
    for (const std::size_t size : cuts) {
        testkit::writeFile(file, Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size)));
        const std::string error = errorOf([&] { LoadGame(Game, file); });
        // The message may carry a prefix naming the entry being read, so only its end is checked.
        EXPECT_TRUE(error.ends_with("Stream read error")) << size << ": " << error;
    }
    expectSameState(state(), before);
}

TEST_F(BoardStreamTest, FileThatCannotBeOpenedChangesNothing) {
    paintGame(3, 6, 10, 1);
    const GameState before = state();
    const std::string missing = folder.file("missing.pzl");
    EXPECT_EQ(errorOf([&] { LoadGame(Game, missing); }),
              "Cannot open file \"" + missing + "\". No such file or directory");
    expectSameState(state(), before);
}

TEST_F(BoardStreamTest, SaveIntoAMissingFolderCreatesNothing) {
    paintGame(3, 6, 10, 1);
    const std::string target = folder.file("no/such/game");
    EXPECT_EQ(errorOf([&] { SaveGame(Game, target); }),
              "Cannot create file \"" + target + ".pzl\". No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(folder.file("no")));
}

// A write cut off part way, by the limit on the size of a file the process may write.
TEST_F(BoardStreamTest, FailedSaveLeavesTheOldFileWhole) {
    const std::string file = saveTheGame();
    const Bytes old = testkit::readFile(file);
    paintGame(2, 4, 14, 2);

    // The current limit on file size, restored after the save.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going past the limit raises SIGXFSZ, which would end the process; with the signal ignored,
    // the write fails instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Less than a saved game, which holds more than 262144 bytes after its image records, so the
    // save is cut off part way.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = errorOf([&] { SaveGame(Game, path); });
    // Restored before any check so that the rest of the run writes normally.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(error, "Stream write error");
    // The file of the earlier save is unchanged, byte for byte.
    EXPECT_EQ(testkit::readFile(file), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    EXPECT_EQ(files, 2);  // the saved game and result.txt: no half-written file is left
}

TEST_F(BoardStreamTest, SnapshotRevealsThePiecesAndMovesTheProgressBar) {
    paintGame(3, 6, 10, 1);
    ClearBoard(Game);  // as a new game leaves the board before the snapshot
    // Column 2 loses its tags, which the read must give back.
    for (int row = 1; row <= 3; ++row) Game.Pieces[row][2]->setTag(0);
    std::vector<ImageState> written;
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 6; ++col) written.push_back(stateOf(*Game.Pieces[row][col]));
    host.progressPositions.clear();

    // With an empty name the board goes to Engine.BoardStream, and the progress bar moves once per
    // piece.
    WriteBoard(Game, "", true);
    // Each step is int(i / 2.0 + Count / 2.0) for i = 1..18: 9.5 cut to 9 first, 18 last, so the
    // bar covers its second half.
    EXPECT_EQ(host.progressPositions, (std::vector<int>{9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14,
                                                        15, 15, 16, 16, 17, 17, 18}));
    ASSERT_TRUE(Engine.BoardStream);
    // What changes between the write and the read is undone by the read.
    Game.Pieces[2][2]->setLeft(999);
    Game.Pieces[2][2]->setPicture(Bitmap(10, 10, 0x123456));
    const int repaints = host.repaints;

    ReadBoard(Game, "", true);
    EXPECT_FALSE(Engine.BoardStream);
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 6; ++col) {
            ImageState want = written[std::size_t((row - 1) * 6 + col - 1)];
            // The read shows every board piece and sets its tag to its index, though the write saw
            // them hidden and column 2 untagged.
            want.visible = true;
            want.tag = col + (row - 1) * 6;
            EXPECT_TRUE(stateOf(*Game.Pieces[row][col]) == want) << row << ", " << col;
        }
    }
    // Images beyond the game stay hidden.
    EXPECT_FALSE(Game.Pieces[4][1]->visible());
    EXPECT_EQ(Game.Count, 18);
    EXPECT_FALSE(Game.Stopped);
    EXPECT_TRUE(host.clockEnabled);
    // One repaint for a snapshot read, against two for a file load.
    EXPECT_EQ(host.repaints, repaints + 1);
}

TEST_F(BoardStreamTest, ProgressOfAnOddCountTruncatesTheHalves) {
    paintGame(3, 5, 8, 1);
    host.progressPositions.clear();
    WriteBoard(Game, "", true);
    std::vector<int> expected;
    // For 15 pieces: i = 1 gives 8.0, i = 2 gives 8.5 cut to 8, i = 15 gives 15.
    for (int i = 1; i <= 15; ++i) expected.push_back(int(i / 2.0 + 15 / 2.0));
    EXPECT_EQ(host.progressPositions, expected);
    // Reads the snapshot back, which releases Engine.BoardStream as the snapshot test shows.
    ReadBoard(Game, "", true);
}

TEST_F(BoardStreamTest, SnapshotReadWithoutAWriteIsAStreamReadError) {
    // No snapshot is held, so the read has nothing to take.
    Engine.BoardStream.reset();
    EXPECT_EQ(errorOf([] { ReadBoard(Game, "", true); }), "Stream read error");
}

}  // namespace

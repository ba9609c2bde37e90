// Saved games that the reader refuses beyond the damage the board-stream tests try: places,
// sizes and play times that would take the game's arithmetic past the limits of an int, an
// integer entry given a value of another type and a bitmap header claiming a huge picture.
// Each is refused with its message, and the game in play goes on untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "SavedGameBytes.h"
#include "engine/SaveLoad.h"
#include "platform/forms/ComponentStream.h"
#include "platform/forms/PlatformError.h"
#include "storage/BoardFile.h"

namespace {

using testing_support::recordOffset;

using Bytes = std::vector<std::uint8_t>;
using testing_support::PlayedGame;

// Overwrites bytes `offset` bytes on from the first `text` inside record k.
std::function<void(Bytes&)> patchInRecord(int k, const std::string& text, std::ptrdiff_t offset,
                                          Bytes with) {
    return [=](Bytes& file) {
        const auto start = file.begin() + std::ptrdiff_t(recordOffset(file, k));
        const auto at = std::search(start, file.end(), text.begin(), text.end());
        ASSERT_NE(at, file.end());
        std::copy(with.begin(), with.end(), at + offset);
    };
}

struct BadGame {
    const char* name;
    std::function<void()> beforeSave;   // what the saved game holds
    std::function<void(Bytes&)> patch;  // or how its bytes are damaged
    std::string message;
};

void PrintTo(const BadGame& game, std::ostream* out) {
    *out << game.name;
}

const std::function<void()> kAsPlayed = [] {};
const std::function<void(Bytes&)> kAsSaved = [](Bytes&) {};

class BadSavedGame : public PlayedGame, public ::testing::WithParamInterface<BadGame> {};

TEST_P(BadSavedGame, IsRefusedAndTheGameInPlayGoesOn) {
    GetParam().beforeSave();
    const std::string file = folder.file("bad.pzl");
    SaveGame(Game, file);
    Bytes bytes = testkit::readFile(file);
    GetParam().patch(bytes);
    testkit::writeFile(file, bytes);

    const testing_support::GameView before = view();
    try {
        LoadGame(Game, file);
        ADD_FAILURE() << "loaded";
    } catch (const platform::PlatformError& error) {
        EXPECT_EQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(view(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, BadSavedGame,
    ::testing::Values(
        BadGame{"PieceFarToTheRight", [] { Game.Pieces[1][1]->setLeft(storage::kMaxPlace + 1); },
                kAsSaved,
                "Invalid stream format: Left of Image0 is 16777217, not in -16777216..16777216"},
        BadGame{"HiddenImageAtTheLowestInt", [] { Game.Pieces[16][16]->setTop(INT_MIN); }, kAsSaved,
                "Invalid stream format: Top of Image255 is -2147483648, not in "
                "-16777216..16777216"},
        BadGame{"HiddenImageOfNegativeWidth", [] { Game.Pieces[10][10]->setWidth(-1); }, kAsSaved,
                "Invalid stream format: Width of Image153 is -1, not in 0..32768"},
        BadGame{"PictureImageTooWide",
                [] {
                    Game.Host->pictureImage().setAutoSize(false);
                    Game.Host->pictureImage().setWidth(40000);
                },
                kAsSaved, "Invalid stream format: Width of Imag is 40000, not in 0..32768"},
        BadGame{"ClockAtTheLastSecondOfAnInt", [] { Game.Elapsed = INT_MAX; }, kAsSaved,
                "Invalid stream format: Elapsed is 2147483647, more than 999999999"},
        BadGame{"LeftGivenAsABoolean", kAsPlayed, patchInRecord(0, "\x04Left", 5, {9}),
                "Error reading Image0.Left: Invalid property value"},
        BadGame{"TagGivenAsAString", kAsPlayed, patchInRecord(1, "\x03Tag", 4, {6}),
                "Error reading Image1.Tag: Invalid property value"},
        BadGame{"PieceBitmapClaimingAHugeSize", kAsPlayed,
                patchInRecord(0, "BM", 18, {0x40, 0x9C, 0, 0}),  // 40000 pixels wide
                "Error reading Image0.Picture.Data: Bitmap image is not valid"}),
    [](const auto& test) { return std::string(test.param.name); });

// The limits themselves are places and times a game may have.
TEST_F(PlayedGame, PlacesAndTimeAtTheirLimitsLoad) {
    Game.Pieces[1][1]->setLeft(storage::kMaxPlace);
    Game.Pieces[1][2]->setTop(-storage::kMaxPlace);
    Game.Elapsed = storage::kMaxElapsed;
    const std::string file = folder.file("limits.pzl");
    SaveGame(Game, file);
    LoadGame(Game, file);
    EXPECT_EQ(Game.Pieces[1][1]->left(), storage::kMaxPlace);
    EXPECT_EQ(Game.Pieces[1][2]->top(), -storage::kMaxPlace);
    EXPECT_EQ(Game.Elapsed, storage::kMaxElapsed);
}

}  // namespace

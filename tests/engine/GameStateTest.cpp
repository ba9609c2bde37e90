/*
 * Tests the engine's global game state: turning a piece index into a grid cell and back for a
 * given column count, Manhattan distance, what InitGame builds, and what ClearBoard resets or
 * keeps. Each test starts from a fresh engine bound to a temporary program folder, a board
 * container and a recording host. TearDown resets the engine again and clears the folder, so no
 * test sees another's state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineState.h"
#include "engine/Groups.h"
#include "platform/system/ProgramFolder.h"
#include "support/RecordingHost.h"
#include "testkit/TempDir.h"

namespace {

using platform::Point;

class GameStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is set before the engine is reset and initialised, so InitGame runs against
        // the temporary folder.
        platform::setProgramFolder(folder.path());
        ResetEngine();
        InitGame(Game, board, host);
    }
    void TearDown() override {
        ResetEngine();
        platform::setProgramFolder("");
    }

    testkit::TempDir folder;
    platform::Container board;
    testing_support::RecordingHost host;
};

// The columns are those of the game given, not of the global one (16 after InitGame).
TEST_F(GameStateTest, IndexAndCellOfFiveColumns) {
    const auto game = std::make_unique<TGame>();
    game->Cols = 5;
    ASSERT_EQ(Game.Cols, 16);
    // Indices and cells are 1-based: index 6 wraps to column 1 of row 2, and cell (3, 2) is (2 -
    // 1) * 5 + 3 = 8.
    EXPECT_EQ(IndexToCell(*game, 1), (Point{1, 1}));
    EXPECT_EQ(IndexToCell(*game, 5), (Point{5, 1}));
    EXPECT_EQ(IndexToCell(*game, 6), (Point{1, 2}));
    EXPECT_EQ(CellToIndex(*game, {3, 2}), 8);
}

TEST_F(GameStateTest, IndexToCellAndBackIsTheSamePiece) {
    for (int cols = 1; cols <= kGridSide; ++cols) {
        Game.Cols = cols;
        // Six rows at every width from 1 to kGridSide must each convert to a cell and back to the
        // same index.
        for (int i = 1; i <= 6 * cols; ++i)
            ASSERT_EQ(CellToIndex(Game, IndexToCell(Game, i)), i) << cols;
    }
}

TEST_F(GameStateTest, DistanceIsManhattan) {
    EXPECT_EQ(Distance({0, 0}, {3, -4}), 7);
    EXPECT_EQ(Distance({-2, 5}, {-2, 5}), 0);
}

TEST_F(GameStateTest, InitGameMakesHiddenNamedPiecesAndDefaults) {
    // InitGame creates one piece control per grid cell and places each on the board.
    ASSERT_EQ(board.stackingOrder().size(), std::size_t(kMaxPieces));
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            const platform::ImageControl* piece = Game.Pieces[row][col];
            ASSERT_NE(piece, nullptr);
            // Names count from 0 in row order over 16 columns, so row 2, column 2 is 16 * 1 + 2 -
            // 1 = 17.
            EXPECT_EQ(piece->name(), "Image" + std::to_string(16 * (row - 1) + col - 1));
            EXPECT_FALSE(piece->visible());
            EXPECT_EQ(piece->parent(), &board);
        }
    }
    EXPECT_EQ(Game.Pieces[2][2]->name(), "Image17");
    EXPECT_EQ(Game.Rows, 16);
    EXPECT_EQ(Game.Cols, 16);
    EXPECT_EQ(Game.Count, 0);
    EXPECT_EQ(Game.Level, 1);
    EXPECT_EQ(Game.SnapDistance, 20);
    EXPECT_TRUE(Game.Stopped);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_FALSE(host.clockEnabled);
    for (int row = 1; row <= kGridSide; ++row)
        for (int col = 1; col <= kGridSide; ++col) EXPECT_EQ(Game.Rotation[row][col], 0);
    for (int a = 1; a <= kMaxPieces; ++a)
        for (int b = 1; b <= kMaxPieces; ++b) ASSERT_EQ(Game.Links[a][b], 0);
    EXPECT_EQ(Game.Results.Times[1], kDefaultChampionTime);
}

TEST_F(GameStateTest, ClearBoardHidesAndResetsButKeepsPlacesPicturesAndSettings) {
    platform::ImageControl& piece = *Game.Pieces[3][4];
    piece.setVisible(true);
    piece.setLeft(40);
    piece.setTop(-7);
    piece.setTag(12);
    piece.setPicture(platform::Bitmap(3, 3, 0x123456));
    Game.Rows = 6;
    Game.Cols = 8;
    Game.Count = 48;
    Game.Level = 2;
    Game.SnapDistance = 55;
    Game.Elapsed = 99;
    Game.Stopped = false;
    Game.Rotation[3][4] = 3;
    SetLink(Game, 5, 6, 1);
    host.clockEnabled = true;
    const int repaintsBefore = host.repaints;

    // The second call shows that clearing twice is harmless, though each call repaints once, hence
    // the +2 below.
    ClearBoard(Game);
    ClearBoard(Game);

    EXPECT_FALSE(piece.visible());
    // The piece's place, tag and picture survive; only its visibility, rotation and links reset.
    EXPECT_EQ(piece.left(), 40);
    EXPECT_EQ(piece.top(), -7);
    EXPECT_EQ(piece.tag(), 12);
    EXPECT_EQ(piece.picture(), platform::Bitmap(3, 3, 0x123456));
    EXPECT_EQ(Game.Rows, 6);
    EXPECT_EQ(Game.Cols, 8);
    EXPECT_EQ(Game.Count, 48);
    EXPECT_EQ(Game.Level, 2);
    EXPECT_EQ(Game.SnapDistance, 55);
    EXPECT_EQ(Game.Elapsed, 0);
    EXPECT_TRUE(Game.Stopped);
    EXPECT_EQ(Game.Rotation[3][4], 0);
    EXPECT_EQ(Game.Links[5][6], 0);
    EXPECT_EQ(Game.Links[6][5], 0);
    // The bit form of the links is cleared as well as the matrix, for both pieces.
    EXPECT_EQ(Game.LinkBits[5][0] | Game.LinkBits[6][0], 0u);
    EXPECT_FALSE(host.clockEnabled);
    EXPECT_EQ(host.repaints, repaintsBefore + 2);
}

}  // namespace

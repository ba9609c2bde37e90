#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Cutting.h"
#include "engine/Random.h"
#include "engine/Shading.h"
#include "platform/forms/PlatformError.h"
#include "support/EngineFixture.h"

namespace {

using platform::Bitmap;
using platform::kWhite;
using platform::Pixel;
using testing_support::CoordinateColour;
using testing_support::CoordinatePicture;

// ---- The plan of a cut -------------------------------------------------------------------

struct PlanCase {
    const char* name;
    int level, chosen, width, height;
    int rows, s, cols, u, m, f, e, h;
};

class PlanCutTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanCutTest, GivesTheGridAndLayout) {
    const PlanCase& c = GetParam();
    const CutPlan plan = PlanCut(c.level, c.chosen, c.width, c.height);
    EXPECT_EQ(plan.Rows, c.rows);
    EXPECT_EQ(plan.CellSide, c.s);
    EXPECT_EQ(plan.Cols, c.cols);
    EXPECT_EQ(plan.Margin, c.u);
    EXPECT_EQ(plan.SideMiddle, c.m);
    EXPECT_EQ(plan.BodyEnd, c.f);
    EXPECT_EQ(plan.KnobLimit, c.e);
    EXPECT_EQ(plan.ImageSide, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PlanCutTest,
    ::testing::Values(
        PlanCase{"Easy640x480", 0, 0, 640, 480, 3, 160, 4, 26, 106, 186, 213, 219},
        PlanCase{"Medium640x480", 1, 0, 640, 480, 6, 80, 8, 13, 53, 93, 106, 112},
        PlanCase{"Hard640x480", 2, 0, 640, 480, 6, 80, 8, 13, 53, 93, 106, 112},
        // 80.5 goes to the even neighbour 80, 81.5 to 82.
        PlanCase{"Height483", 1, 0, 640, 483, 6, 80, 8, 13, 53, 93, 106, 112},
        PlanCase{"Height489", 1, 0, 640, 489, 6, 82, 8, 13, 54, 95, 109, 115},
        // 79.33 and 79.83: the bottom 2 rows belong to no piece, or the last row reaches 1 past.
        PlanCase{"Height476", 1, 0, 640, 476, 6, 79, 8, 13, 52, 92, 105, 111},
        PlanCase{"Height479", 1, 0, 640, 479, 6, 80, 8, 13, 53, 93, 106, 112},
        // 600 is a multiple of 600 div 90 = 6 columns: the rightmost 60 columns are left out.
        PlanCase{"Width600Height540", 1, 0, 600, 540, 6, 90, 6, 15, 60, 105, 120, 126},
        // 650 is no multiple of 8: a ninth column reaches 70 pixels past the picture, though
        // it holds only 10 of its columns.
        PlanCase{"Width650", 1, 0, 650, 480, 6, 80, 9, 13, 53, 93, 106, 112},
        PlanCase{"OneCellWide", 1, 0, 80, 480, 6, 80, 1, 13, 53, 93, 106, 112},
        PlanCase{"JustUnderTwoCellsWide", 1, 0, 159, 480, 6, 80, 1, 13, 53, 93, 106, 112},
        PlanCase{"SixteenColumns", 1, 0, 1280, 480, 6, 80, 16, 13, 53, 93, 106, 112},
        // Cells below 6 pixels have no margin at the top and left.
        PlanCase{"CellOf5", 1, 0, 30, 30, 6, 5, 6, 0, 3, 5, 6, 12},
        // A chosen size cuts that many rows by the same rules, whatever the level.
        PlanCase{"Chosen8Easy", 0, 8, 640, 480, 8, 60, 10, 10, 40, 70, 80, 86},
        PlanCase{"Chosen12", 1, 12, 1376, 1032, 12, 86, 16, 14, 57, 100, 114, 120},
        PlanCase{"Chosen16Hard", 2, 16, 1024, 1024, 16, 64, 16, 10, 42, 74, 85, 91},
        // 645 is no multiple of 10: the eleventh column holds 45 picture columns, at least half
        // a cell of 60, and stays; at 615 it would hold 15, a sliver that is left out.
        PlanCase{"Chosen8HalfACellStays", 1, 8, 645, 480, 8, 60, 11, 10, 40, 70, 80, 86},
        PlanCase{"Chosen8SliverLeftOut", 1, 8, 615, 480, 8, 60, 10, 10, 40, 70, 80, 86},
        PlanCase{"Chosen8SliverOfOne", 1, 8, 601, 480, 8, 60, 10, 10, 40, 70, 80, 86},
        PlanCase{"Chosen12SliverMakesNoSeventeenth", 1, 12, 659, 480, 12, 40, 16, 6, 26, 46, 53,
                 59},
        // The level's rows keep the rule as it is: 615 at 6 rows of 80 gives an eighth column.
        PlanCase{"LevelKeepsItsLastColumn", 1, 0, 615, 480, 6, 80, 8, 13, 53, 93, 106, 112},
        // A row count outside 8..16 chooses nothing.
        PlanCase{"SevenRowsIsNoSize", 0, 7, 640, 480, 3, 160, 4, 26, 106, 186, 213, 219}),
    [](const auto& test) { return std::string(test.param.name); });

struct RefusedCase {
    const char* name;
    int level, chosen, width, height;
    const char* why;
};

class RefusedPlanTest : public testing_support::EngineFixture,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPlanTest, IsRefusedBeforeAnythingChanges) {
    const RefusedCase& c = GetParam();
    try {
        PlanCut(c.level, c.chosen, c.width, c.height);
        FAIL() << "no error";
    } catch (const platform::PlatformError& e) {
        const std::string text = e.what();
        const std::string start =
            c.chosen == 0 ? "Картинку нельзя разрезать на этом уровне: "
                          : "Картинку нельзя разрезать на " + std::to_string(c.chosen) + " рядов: ";
        EXPECT_EQ(text.rfind(start, 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_EQ(text.ends_with(" Выберите другой размер в настройках."), c.chosen != 0) << text;
    }

    // Cutting refuses the same picture and leaves the board as it was.
    Game.Level = c.level;
    Game.ChosenRows = c.chosen;
    Game.PicWidth = c.width;
    Game.PicHeight = c.height;
    setPicture(Bitmap(std::max(c.width, 1), std::max(c.height, 1)));
    EXPECT_THROW(CutPieces(Game), platform::PlatformError);
    EXPECT_EQ(Game.Rows, 16);
    EXPECT_EQ(Game.Cols, 16);
    EXPECT_EQ(Game.Count, 0);
    EXPECT_EQ(host.progressMax, 100);
    EXPECT_TRUE(host.progressPositions.empty());
    EXPECT_FALSE(Game.Pieces[1][1]->hasPicture());
    EXPECT_EQ(Game.Pieces[1][1]->tag(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedPlanTest,
    ::testing::Values(
        RefusedCase{"CellOfZeroMedium", 1, 0, 640, 2, "слишком низкая"},
        RefusedCase{"CellOfZeroEasy", 0, 0, 640, 1, "слишком низкая"},
        RefusedCase{"NarrowerThanACell", 1, 0, 79, 480, "сторона клетки: 80"},
        RefusedCase{"SeventeenColumns", 1, 0, 1281, 480, "столбцов деталей выходит 17"},
        // A chosen size needs cells of 40 pixels and at most 16 columns; a sliver left out is
        // no column, so 16 x 40 + 19 picture columns make 16.
        RefusedCase{"ChosenCellOf39", 1, 12, 640, 470, "сторона клетки выходит 39 точек"},
        RefusedCase{"ChosenSeventeenColumns", 1, 12, 16 * 40 + 20, 480,
                    "столбцов деталей выходит 17"}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- Cutting a picture -------------------------------------------------------------------

enum Side { kTop, kLeft, kBottom, kRight };

// A colour after the shading has counted n white neighbours: each byte v * (8 - n) div 8.
Pixel Darkened(Pixel p, int n) {
    if (n >= 9) return 0;
    auto byte = [&](int shift) { return Pixel(((p >> shift) & 0xFF) * (8 - n) / 8) << shift; };
    return byte(16) | byte(8) | byte(0);
}
constexpr int kFlat = 0, kKnob = 1, kSocket = 2;

class CuttingTest : public testing_support::EngineFixture {
protected:
    // Cuts a picture at a level and chosen size, as StartGame does once the board is cleared.
    void cut(Bitmap picture, int level, int chosenRows = 0) {
        Game.Level = level;
        Game.ChosenRows = chosenRows;
        Game.PicWidth = picture.width();
        Game.PicHeight = picture.height();
        setPicture(std::move(picture));
        plan = PlanCut(level, chosenRows, Game.PicWidth, Game.PicHeight);
        CutPieces(Game);
    }

    const Bitmap& bitmap(int row, int col) { return Game.Pieces[row][col]->picture(); }

    // The kind of a side as its pixels show it, for a picture without white: a knob has picture
    // just outside the body at the side's middle, a socket white just inside.
    int sideKind(int row, int col, Side side) {
        const Bitmap& b = bitmap(row, col);
        const int u = plan.Margin, m = plan.SideMiddle, f = plan.BodyEnd;
        struct Probe {
            int inX, inY, outX, outY;
        };
        const std::array<Probe, 4> probes{Probe{m, u, m, u - 1}, Probe{u, m, u - 1, m},
                                          Probe{m, f - 1, m, f}, Probe{f - 1, m, f, m}};
        const Probe& p = probes[side];
        if (b.pixel(p.outX, p.outY) != kWhite) return kKnob;
        if (b.pixel(p.inX, p.inY) == kWhite) return kSocket;
        return kFlat;
    }

    CutPlan plan;
};

TEST_F(CuttingTest, EveryPieceIsPaintedTaggedAndLeftHiddenInPlace) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        host.progressPositions.clear();
        for (int row = 1; row <= kGridSide; ++row)
            for (int col = 1; col <= kGridSide; ++col) {
                Game.Pieces[row][col]->setLeft(row * 100 + col);
                Game.Pieces[row][col]->setTop(-col);
            }
        cut(CoordinatePicture(640, 480), level);

        const int rows = level == 0 ? 3 : 6, cols = level == 0 ? 4 : 8;
        EXPECT_EQ(Game.Rows, rows);
        EXPECT_EQ(Game.Cols, cols);
        EXPECT_EQ(Game.Count, rows * cols);
        EXPECT_EQ(host.progressMax, rows * cols);
        std::vector<int> positions;
        for (int i = 1; i <= rows * cols; ++i) positions.push_back(i / 2);
        EXPECT_EQ(host.progressPositions, positions);
        EXPECT_EQ(host.progressPositions.back(), Game.Count / 2);

        for (int row = 1; row <= rows; ++row)
            for (int col = 1; col <= cols; ++col) {
                const platform::ImageControl& p = *Game.Pieces[row][col];
                EXPECT_EQ(p.tag(), col + (row - 1) * cols);
                EXPECT_EQ(Game.Rotation[row][col], 1);
                EXPECT_EQ(p.width(), plan.ImageSide);
                EXPECT_EQ(p.height(), plan.ImageSide);
                EXPECT_EQ(p.picture().width(), plan.ImageSide);
                EXPECT_EQ(p.picture().height(), plan.ImageSide);
                EXPECT_TRUE(p.transparent());
                EXPECT_FALSE(p.visible());
                EXPECT_EQ(p.parent(), &board);
                EXPECT_EQ(p.left(), row * 100 + col);
                EXPECT_EQ(p.top(), -col);
                // The bottom-left pixel, the transparent colour, is white margin.
                EXPECT_EQ(p.picture().pixel(0, plan.ImageSide - 1), kWhite);
            }
        // Outside the grid nothing was cut.
        EXPECT_FALSE(Game.Pieces[rows + 1][1]->hasPicture());
        EXPECT_FALSE(Game.Pieces[1][cols + 1]->hasPicture());
    }
}

TEST_F(CuttingTest, BorderSidesAreFlatAndInnerSidesAKnobFacingASocket) {
    RandSeed(7);
    cut(CoordinatePicture(640, 480), 1);
    const int drawAfterCut = Random(1000);

    // Every piece draws four kinds, top, left, bottom, right, before the border and its
    // neighbours fix some of them.
    RandSeed(7);
    int expected[7][9][4] = {};
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 8; ++col) {
            int* e = expected[row][col];
            for (int side = 0; side < 4; ++side) e[side] = Random(2) + 1;
            if (row == 1) e[kTop] = kFlat;
            if (col == 1) e[kLeft] = kFlat;
            if (row == 6) e[kBottom] = kFlat;
            if (col == 8) e[kRight] = kFlat;
            if (row > 1) e[kTop] = expected[row - 1][col][kBottom] ^ 3;
            if (col > 1) e[kLeft] = expected[row][col - 1][kRight] ^ 3;
        }
    // Cutting drew exactly four numbers per piece.
    EXPECT_EQ(Random(1000), drawAfterCut);

    int knobs = 0, sockets = 0;
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 8; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const int top = sideKind(row, col, kTop), left = sideKind(row, col, kLeft);
            const int bottom = sideKind(row, col, kBottom), right = sideKind(row, col, kRight);
            EXPECT_EQ(top == kFlat, row == 1);
            EXPECT_EQ(left == kFlat, col == 1);
            EXPECT_EQ(bottom == kFlat, row == 6);
            EXPECT_EQ(right == kFlat, col == 8);
            if (row > 1) {
                EXPECT_EQ(top, sideKind(row - 1, col, kBottom) ^ 3);
            }
            if (col > 1) {
                EXPECT_EQ(left, sideKind(row, col - 1, kRight) ^ 3);
            }
            EXPECT_EQ(top, expected[row][col][kTop]);
            EXPECT_EQ(left, expected[row][col][kLeft]);
            EXPECT_EQ(bottom, expected[row][col][kBottom]);
            EXPECT_EQ(right, expected[row][col][kRight]);
            for (int kind : {top, left, bottom, right}) {
                knobs += kind == kKnob;
                sockets += kind == kSocket;
            }
        }
    EXPECT_EQ(knobs, sockets);
    EXPECT_EQ(knobs, 5 * 8 + 6 * 7);
}

TEST_F(CuttingTest, BodiesAndKnobsShowTheirCellOfThePicture) {
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        cut(CoordinatePicture(640, 480), level);
        const int S = plan.CellSide, U = plan.Margin, H = plan.ImageSide;
        const std::array<platform::Point, 4> centres{platform::Point{plan.SideMiddle, U},
                                                     {U, plan.SideMiddle},
                                                     {plan.SideMiddle, plan.BodyEnd},
                                                     {plan.BodyEnd, plan.SideMiddle}};
        for (int row = 1; row <= Game.Rows; ++row)
            for (int col = 1; col <= Game.Cols; ++col) {
                SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
                const Bitmap& b = bitmap(row, col);
                const int cellX = (col - 1) * S, cellY = (row - 1) * S;
                // The body shows S - 1 picture pixels from (cellX + 1, cellY + 1) stretched
                // over S; checked away from the outline and the discs, where nothing shades.
                int checked = 0;
                for (int j = 5; j <= S - 6; ++j)
                    for (int i = 5; i <= S - 6; ++i) {
                        const int x = U + i, y = U + j;
                        bool nearDisc = false;
                        for (const auto& c : centres)
                            nearDisc |= std::abs(x - c.x) <= U + 5 && std::abs(y - c.y) <= U + 5;
                        if (nearDisc) continue;
                        ++checked;
                        ASSERT_EQ(b.pixel(x, y), CoordinateColour(cellX + 1 + i * (S - 1) / S,
                                                                  cellY + 1 + j * (S - 1) / S))
                            << x << "," << y;
                    }
                EXPECT_GT(checked, S * S / 4);
                // Along a flat left or top side the first body column or row shows picture
                // column or row cellX + 1 (stretching repeats it), darkened as a straight edge.
                for (int k = 5; k <= S - 6; ++k) {
                    const int along = U + k, source = k * (S - 1) / S;
                    if (std::abs(along - plan.SideMiddle) <= U + 5) continue;
                    if (col == 1) {
                        ASSERT_EQ(b.pixel(U, along),
                                  Darkened(CoordinateColour(cellX + 1, cellY + 1 + source), 5));
                    }
                    if (row == 1) {
                        ASSERT_EQ(b.pixel(along, U),
                                  Darkened(CoordinateColour(cellX + 1 + source, cellY + 1), 5));
                    }
                }
                // A knob shows the picture unstretched, piece pixel (U, U) standing for picture
                // pixel (cellX, cellY); its middle reaches into the neighbouring cell.
                const std::array<platform::Point, 4> outward{
                    platform::Point{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
                for (int side = 0; side < 4; ++side) {
                    if (sideKind(row, col, Side(side)) != kKnob) continue;
                    for (int reach : {0, U / 2}) {
                        const int x = centres[side].x + outward[side].x * reach;
                        const int y = centres[side].y + outward[side].y * reach;
                        EXPECT_EQ(b.pixel(x, y), CoordinateColour(cellX + x - U, cellY + y - U))
                            << "side " << side << " at " << x << "," << y;
                    }
                }
                // Right and bottom margins are background.
                for (int k = 0; k < H; ++k) {
                    ASSERT_EQ(b.pixel(H - 1 - k % 5, k), kWhite);
                    ASSERT_EQ(b.pixel(k, H - 1 - k % 5), kWhite);
                }
            }
    }
}

// ---- Cutting against the rules, pixel for pixel ---------------------------------------------

// A piece as the rules make it, step by step with plain loops over the picture: an H x H white
// square; the body, picture pixels ((col - 1) S + 1 .. col S - 1) stretched over S by
// replication; a white disc for each socket and a disc of the picture for each knob, in the
// order top, left, right, bottom; then the shading of every non-white pixel by the white it sees
// within 5 pixels (k above or else k to the right, k below or else k to the left; positions off
// the image are not white). Picture pixels beyond its edge are white.
Bitmap RulesPiece(const Bitmap& picture, const CutPlan& plan, int row, int col,
                  const std::array<int, 4>& edge) {
    const int S = plan.CellSide, U = plan.Margin, M = plan.SideMiddle, F = plan.BodyEnd;
    const int H = plan.ImageSide;
    const auto source = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < picture.width() && y < picture.height() ? picture.pixel(x, y)
                                                                               : kWhite;
    };
    Bitmap piece(H, H, kWhite);
    for (int j = 0; j < S; ++j)
        for (int i = 0; i < S; ++i)
            piece.setPixel(
                U + i, U + j,
                source((col - 1) * S + 1 + i * (S - 1) / S, (row - 1) * S + 1 + j * (S - 1) / S));
    const std::array<platform::Point, 4> centre{platform::Point{M, U}, {U, M}, {M, F}, {F, M}};
    const Side order[] = {kTop, kLeft, kRight, kBottom};
    for (const int kind : {kSocket, kKnob})
        for (const Side side : order) {
            if (edge[side] != kind) continue;
            const Pixel corner = piece.pixel(0, 0);
            for (int dx = -U; dx <= U; ++dx)
                for (int dy = -U; dy <= U; ++dy) {
                    if (dx * dx + dy * dy > U * U) continue;
                    const int x = centre[side].x + dx, y = centre[side].y + dy;
                    piece.setPixel(x, y,
                                   kind == kSocket
                                       ? corner
                                       : source((col - 1) * S + x - U, (row - 1) * S + y - U));
                }
        }
    const auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < H && y < H && piece.pixel(x, y) == kWhite;
    };
    Bitmap shaded = piece;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < H; ++x) {
            if (piece.pixel(x, y) == kWhite) continue;
            int n = 0;
            for (int k = 1; k <= 5; ++k) {
                n += white(x, y - k) || white(x + k, y);
                n += white(x, y + k) || white(x - k, y);
            }
            shaded.setPixel(x, y, Darkened(piece.pixel(x, y), n));
        }
    return shaded;
}

struct SizeCase {
    const char* name;
    int chosenRows, width, height;
    int cols;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << c.name;
}

class CuttingBySize : public CuttingTest, public ::testing::WithParamInterface<SizeCase> {};

// Every piece of a cut is the piece the rules make of its cell, with the edges the seeded
// generator draws: four for every piece, then the border flat and a knob facing a socket.
TEST_P(CuttingBySize, EveryPieceIsTheRulesPiece) {
    const SizeCase& c = GetParam();
    RandSeed(11);
    cut(CoordinatePicture(c.width, c.height), 1, c.chosenRows);
    ASSERT_EQ(Game.Rows, c.chosenRows == 0 ? 6 : c.chosenRows);
    ASSERT_EQ(Game.Cols, c.cols);
    ASSERT_EQ(Game.Count, Game.Rows * Game.Cols);
    RandSeed(11);
    std::array<std::array<std::array<int, 4>, kGridSide + 1>, kGridSide + 1> edges{};
    const Bitmap& picture = host.picture.picture();
    for (int row = 1; row <= Game.Rows; ++row)
        for (int col = 1; col <= Game.Cols; ++col) {
            std::array<int, 4>& e = edges[std::size_t(row)][std::size_t(col)];
            for (int& kind : e) kind = Random(2) + 1;
            if (row == 1) e[kTop] = kFlat;
            if (col == 1) e[kLeft] = kFlat;
            if (row == Game.Rows) e[kBottom] = kFlat;
            if (col == Game.Cols) e[kRight] = kFlat;
            if (row > 1) e[kTop] = edges[std::size_t(row - 1)][std::size_t(col)][kBottom] ^ 3;
            if (col > 1) e[kLeft] = edges[std::size_t(row)][std::size_t(col - 1)][kRight] ^ 3;
            ASSERT_EQ(bitmap(row, col), RulesPiece(picture, plan, row, col, e))
                << "row " << row << " col " << col;
            ASSERT_EQ(Game.Pieces[row][col]->tag(), col + (row - 1) * Game.Cols);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, CuttingBySize,
    ::testing::Values(
        // The medium level's 6 rows, its ninth column mostly past the picture.
        SizeCase{"Level650x480", 0, 650, 480, 9},
        // 8 rows of 60: the eleventh column holds 45 picture columns and white beyond.
        SizeCase{"Rows8On645x480", 8, 645, 480, 11},
        // 8 rows of 60: a last column of 15 picture columns is left out.
        SizeCase{"Rows8On615x480", 8, 615, 480, 10},
        SizeCase{"Rows12On1376x1032", 12, 1376, 1032, 16},
        SizeCase{"Rows16On1024x1024", 16, 1024, 1024, 16}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CuttingTest, CellsPastThePictureEdgeAreBackground) {
    // 650 wide: the ninth column shows picture columns 641..649 and white beyond them, in
    // its body and its knobs alike.
    cut(CoordinatePicture(650, 480), 1);
    ASSERT_EQ(Game.Cols, 9);
    const int U = plan.Margin;
    for (int row = 1; row <= 6; ++row) {
        const Bitmap& b = bitmap(row, 9);
        // Body column U + 9 shows picture column 649, the last one.
        EXPECT_NE(b.pixel(U + 9, U + 30), kWhite);
        for (int y = 0; y < plan.ImageSide; ++y)
            for (int x = U + 10; x < plan.ImageSide; ++x)
                ASSERT_EQ(b.pixel(x, y), kWhite) << x << "," << y;
    }
}

TEST_F(CuttingTest, LevelTwoCutsAsLevelOne) {
    RandSeed(3);
    cut(CoordinatePicture(640, 480), 1);
    std::vector<Bitmap> medium;
    for (int i = 1; i <= Game.Count; ++i) medium.push_back(piece(i).picture());
    RandSeed(3);
    cut(CoordinatePicture(640, 480), 2);
    ASSERT_EQ(Game.Count, 48);
    for (int i = 1; i <= Game.Count; ++i) EXPECT_EQ(piece(i).picture(), medium[i - 1]) << i;
}

TEST_F(CuttingTest, CellsBelowSixPixelsHaveNoMargin) {
    cut(CoordinatePicture(30, 30), 1);
    EXPECT_EQ(Game.Count, 36);
    EXPECT_EQ(plan.Margin, 0);
    // The body starts at the very corner: pixel (0, 0) is a picture pixel.
    EXPECT_NE(bitmap(2, 2).pixel(0, 0), kWhite);
    EXPECT_EQ(bitmap(2, 2).width(), 12);
}

// ---- Shading -----------------------------------------------------------------------------

constexpr Pixel kColour = 0xC8A050;  // bytes 200, 160, 80

Pixel Kept(int n) {
    return Darkened(kColour, n);
}

class ShadingTest : public testing_support::EngineFixture {
protected:
    // Shades a side x side picture drawn by `white(x, y)` on piece [1, 1].
    template <class White>
    const Bitmap& shade(int side, White white) {
        Bitmap b(side, side, kColour);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (white(x, y)) b.setPixel(x, y, kWhite);
        Game.Pieces[1][1]->setHeight(side);
        Game.Pieces[1][1]->setWidth(side);
        Game.Pieces[1][1]->setPicture(b);
        ShadePiece(Game, 1, 1);
        return Game.Pieces[1][1]->picture();
    }
};

TEST_F(ShadingTest, AStraightEdgeKeepsThreeToSevenEighths) {
    // White beyond one edge: distance d from the white keeps (2 + d) / 8, from 6 on all of it.
    struct Edge {
        const char* name;
        bool (*white)(int x, int y);
        platform::Point (*at)(int distance);
    };
    const Edge edges[] = {
        {"left", [](int x, int) { return x < 6; },
         [](int d) {
             return platform::Point{5 + d, 10};
         }},
        {"right", [](int x, int) { return x > 13; },
         [](int d) {
             return platform::Point{14 - d, 10};
         }},
        {"top", [](int, int y) { return y < 6; },
         [](int d) {
             return platform::Point{10, 5 + d};
         }},
        {"bottom", [](int, int y) { return y > 13; },
         [](int d) {
             return platform::Point{10, 14 - d};
         }},
    };
    for (const Edge& edge : edges) {
        SCOPED_TRACE(edge.name);
        const Bitmap& b = shade(20, edge.white);
        for (int d = 1; d <= 8; ++d) {
            const platform::Point p = edge.at(d);
            EXPECT_EQ(b.pixel(p.x, p.y), d <= 5 ? Kept(5 - d + 1) : kColour) << "distance " << d;
        }
    }
}

TEST_F(ShadingTest, CornersAndNecks) {
    // White above and to the left: both count, the corner pixel goes black.
    EXPECT_EQ(shade(20, [](int x, int y) { return x < 6 || y < 6; }).pixel(6, 6), Kept(10));
    // White below and to the right: the same.
    EXPECT_EQ(shade(20, [](int x, int y) { return x > 13 || y > 13; }).pixel(13, 13), Kept(10));
    // White above and to the right: each distance counts once.
    EXPECT_EQ(shade(20, [](int x, int y) { return x > 13 || y < 6; }).pixel(13, 6), Kept(5));
    // A neck 5 pixels wide between white columns: 6 of the 10 distances see white.
    const Bitmap& neck = shade(20, [](int x, int) { return x < 6 || x > 10; });
    for (int x = 6; x <= 10; ++x) EXPECT_EQ(neck.pixel(x, 10), Kept(6)) << x;
}

TEST_F(ShadingTest, PositionsOffTheImageAreNotWhite) {
    // Nothing white within the square: even the pixels at its edges keep their colour.
    const Bitmap& b = shade(12, [](int, int) { return false; });
    EXPECT_EQ(b, Bitmap(12, 12, kColour));
}

TEST_F(ShadingTest, CuttingShadesTheOutlineAndWhitePicturePixels) {
    // A picture of one colour with a single white pixel in the middle of cell [2, 2].
    Bitmap picture(640, 480, kColour);
    picture.setPixel(121, 121, kWhite);
    Game.Level = 1;
    Game.PicWidth = 640;
    Game.PicHeight = 480;
    setPicture(picture);
    CutPieces(Game);
    const int U = 13, M = 53;

    // Piece [1, 1] has a flat left side: the body's left edge darkens as a straight edge, and
    // its top-left corner, white above and to the left, goes black.
    const Bitmap& corner = Game.Pieces[1][1]->picture();
    for (int d = 1; d <= 6; ++d)
        EXPECT_EQ(corner.pixel(U + d - 1, M), d <= 5 ? Kept(6 - d) : kColour) << d;
    EXPECT_EQ(corner.pixel(U, U), Kept(10));

    // Picture pixel 121 = 80 + 1 + 40 is shown by body pixel U + 41 alone (41 * 79 div 80 is
    // 40): it stays white, and its row and column neighbours within 5 keep 7/8.
    const Bitmap& b = Game.Pieces[2][2]->picture();
    const int w = U + 41;
    EXPECT_EQ(b.pixel(w, w), kWhite);
    for (int d = 1; d <= 6; ++d) {
        const Pixel expected = d <= 5 ? Kept(1) : kColour;
        EXPECT_EQ(b.pixel(w + d, w), expected) << d;
        EXPECT_EQ(b.pixel(w - d, w), expected) << d;
        EXPECT_EQ(b.pixel(w, w + d), expected) << d;
        EXPECT_EQ(b.pixel(w, w - d), expected) << d;
    }
    EXPECT_EQ(b.pixel(w + 1, w + 1), kColour);
}

}  // namespace

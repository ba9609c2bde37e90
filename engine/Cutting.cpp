#include "engine/Cutting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "engine/PixelTransfer.h"
#include "engine/Random.h"
#include "platform/PlatformError.h"

namespace {

// Edge kinds of a side.
constexpr int kFlat = 0;
constexpr int kKnob = 1;
constexpr int kSocket = 2;

// Sides in the order of the edge table.
enum Side { kTop, kLeft, kBottom, kRight };
// Discs are painted in this order of the sides, sockets first, then knobs.
constexpr std::array<Side, 4> kPaintOrder{kTop, kLeft, kRight, kBottom};

using EdgeTable = std::array<std::array<std::array<int, 4>, kGridSide + 1>, kGridSide + 1>;

const char* const kCannotCut = "Картинку нельзя разрезать на этом уровне: ";

// h / rows rounded to the nearest integer, an exact half to the even neighbour.
int RoundedQuotient(int h, int rows) {
    const int q = h / rows, twiceRest = 2 * (h % rows);
    if (twiceRest > rows || (twiceRest == rows && q % 2 == 1)) return q + 1;
    return q;
}

// The piece being cut: its image and cell, the cut's quantities and the source picture.
struct CutContext {
    platform::Bitmap& canvas;
    const platform::Bitmap& picture;
    int row;
    int col;
    const CutPlan& plan;
};

// Calls paint(x, y) for every pixel of the disc of radius U about (x0, y0), dx outer, dy inner.
template <class Paint>
void ForEachDiscPixel(int radius, Paint paint) {
    for (int dx = -radius; dx <= radius; ++dx)
        for (int dy = -radius; dy <= radius; ++dy)
            if (dx * dx + dy * dy <= radius * radius) paint(dx, dy);
}

// A socket: the disc takes the colour of pixel (0, 0), the white margin, so it cuts into the
// body and becomes transparent.
void CutDisc(CutContext& c, int x0, int y0) {
    ForEachDiscPixel(c.plan.U, [&](int dx, int dy) {
        c.canvas.setPixel(x0 + dx, y0 + dy, c.canvas.pixel(0, 0));
    });
}

// A knob: the disc shows the picture, reaching across the cell's border into the neighbour's
// cell. Piece pixel (U, U) stands for picture pixel ((col - 1) * S, (row - 1) * S).
void CopyDisc(CutContext& c, int x0, int y0) {
    const int originX = (c.col - 1) * c.plan.S + x0 - c.plan.U;
    const int originY = (c.row - 1) * c.plan.S + y0 - c.plan.U;
    ForEachDiscPixel(c.plan.U, [&](int dx, int dy) {
        c.canvas.setPixel(x0 + dx, y0 + dy, c.picture.pixel(originX + dx, originY + dy));
    });
}

platform::Point SideCentre(const CutPlan& plan, Side side) {
    switch (side) {
        case kTop:
            return {plan.M, plan.U};
        case kLeft:
            return {plan.U, plan.M};
        case kBottom:
            return {plan.M, plan.F};
        case kRight:
            return {plan.F, plan.M};
    }
    return {};
}

// Each colour byte v keeps v * (8 - n) div 8: the same as v - (v / 8) * n truncated toward
// zero and raised to 0, for every byte and n in 0..10.
platform::Pixel Darken(platform::Pixel p, int n) {
    if (n >= 9) return p & 0xFF000000u;
    const unsigned keep = unsigned(8 - n);
    const unsigned r = ((p >> 16) & 0xFF) * keep >> 3;
    const unsigned g = ((p >> 8) & 0xFF) * keep >> 3;
    const unsigned b = (p & 0xFF) * keep >> 3;
    return (p & 0xFF000000u) | r << 16 | g << 8 | b;
}

// How far the shading looks for white, in stored rows and columns.
constexpr int kReach = 5;
// In a window, bit kReach + k stands for the position k rows or columns away.
constexpr std::uint16_t kWindowMask = (1u << (2 * kReach + 1)) - 1;
constexpr std::uint16_t kSelfBit = 1u << kReach;

bool IsWhite(platform::Pixel p) {
    return p == platform::kWhite;
}

// Per column, the whiteness of the stored rows around the current one; kept between calls so
// that shading allocates nothing once it has seen its largest piece.
std::vector<std::uint16_t> ColumnWindows;

// Shades side x side pixels in stored order. Each non-white pixel counts the k in -5..-1, 1..5
// for which the pixel k stored rows away, or failing that k columns away, is white; positions
// outside the square count as not white. Shading never makes a pixel white nor changes a white
// one, so working in place reads the same whiteness as working from a copy.
void ShadeStoredPixels(platform::Pixel* pixels, int side) {
    ColumnWindows.assign(std::size_t(side), 0);
    auto white = [&](int y, int x) { return IsWhite(pixels[std::size_t(y) * side + x]); };
    for (int x = 0; x < side; ++x)
        for (int k = 0; k <= kReach && k < side; ++k)
            if (white(k, x)) ColumnWindows[x] |= std::uint16_t(1u << (kReach + k));

    for (int y = 0; y < side; ++y) {
        platform::Pixel* row = pixels + std::size_t(y) * side;
        std::uint16_t rowWindow = 0;
        for (int k = 0; k <= kReach && k < side; ++k)
            if (IsWhite(row[k])) rowWindow |= std::uint16_t(1u << (kReach + k));
        for (int x = 0; x < side; ++x) {
            if (!IsWhite(row[x])) {
                const unsigned around = (ColumnWindows[x] | rowWindow) & kWindowMask & ~kSelfBit;
                const int n = std::popcount(around);
                if (n > 0) row[x] = Darken(row[x], n);
            }
            rowWindow >>= 1;
            if (x + 1 + kReach < side && IsWhite(row[x + 1 + kReach]))
                rowWindow |= std::uint16_t(1u << (2 * kReach));
        }
        const int entering = y + 1 + kReach;
        for (int x = 0; x < side; ++x) {
            ColumnWindows[x] >>= 1;
            if (entering < side && white(entering, x))
                ColumnWindows[x] |= std::uint16_t(1u << (2 * kReach));
        }
    }
}

}  // namespace

CutPlan PlanCut(int level, int picWidth, int picHeight) {
    CutPlan plan;
    plan.Rows = (std::min(level, 1) + 1) * 3;
    plan.S = picHeight > 0 ? RoundedQuotient(picHeight, plan.Rows) : 0;
    if (plan.S <= 0)
        throw platform::PlatformError(platform::formatMessage(
            std::string(kCannotCut) +
                "она слишком низкая: сторона клетки выходит равной нулю (высота в точках: %s, "
                "рядов деталей: %s).",
            {std::to_string(picHeight), std::to_string(plan.Rows)}));
    plan.Cols = picWidth / plan.S;
    if (plan.Cols <= 0)
        throw platform::PlatformError(platform::formatMessage(
            std::string(kCannotCut) +
                "она слишком узкая: её ширина меньше стороны клетки (ширина в точках: %s, "
                "сторона клетки: %s).",
            {std::to_string(picWidth), std::to_string(plan.S)}));
    // The test divides by the column count, not by the cell size.
    if (picWidth % plan.Cols != 0) ++plan.Cols;
    if (plan.Cols > kGridSide)
        throw platform::PlatformError(platform::formatMessage(
            std::string(kCannotCut) +
                "она слишком широкая для своей высоты: столбцов деталей выходит %s, а их может "
                "быть не больше %s.",
            {std::to_string(plan.Cols), std::to_string(kGridSide)}));
    plan.U = plan.S / 6;
    plan.M = 4 * plan.S / 6;
    plan.F = 7 * plan.S / 6;
    plan.E = 8 * plan.S / 6;
    plan.H = plan.E + 6;
    if (std::int64_t(plan.H) * plan.H > platform::kMaxBitmapPixels)
        throw platform::PlatformError(std::string(kCannotCut) +
                                      "она слишком велика: детали не поместятся в памяти.");
    return plan;
}

void ShadePiece(TGame& game, int row, int col) {
    platform::ImageControl& piece = *game.Pieces[row][col];
    const int side = piece.height();
    LoadStoredPixels(piece.picture(), side, PixelBuf);
    ShadeStoredPixels(PixelBuf.data(), side);
    StoreStoredPixels(PixelBuf, side, piece);
}

void CutPieces(TGame& game) {
    const CutPlan plan = PlanCut(game.Level, game.PicWidth, game.PicHeight);
    game.Rows = plan.Rows;
    game.Cols = plan.Cols;
    game.Count = game.Rows * game.Cols;
    game.Host->setProgressMax(game.Count);

    const platform::Bitmap& picture = game.Host->pictureImage().picture();
    const int S = plan.S, U = plan.U, F = plan.F, H = plan.H;
    EdgeTable edges{};
    for (int row = 1; row <= game.Rows; ++row) {
        for (int col = 1; col <= game.Cols; ++col) {
            platform::ImageControl& piece = *game.Pieces[row][col];
            piece.setHeight(H);
            piece.setWidth(H);
            piece.setPicture(platform::Bitmap(H, H));
            game.Board->adopt(piece);
            piece.setTransparent(true);
            piece.setTag(CellToIndex({col, row}));

            CutContext cut{piece.editPicture(), picture, row, col, plan};
            // The body: S - 1 picture pixels stretched over S by pixel replication.
            cut.canvas.copyRect({U, U, F, F}, picture,
                                {(col - 1) * S + 1, (row - 1) * S + 1, col * S, row * S});

            // Every piece draws its four kinds, even for the sides fixed just after.
            std::array<int, 4>& edge = edges[row][col];
            for (int& kind : edge) kind = Random(2) + 1;
            if (row == 1) edge[kTop] = kFlat;
            if (col == 1) edge[kLeft] = kFlat;
            if (row == game.Rows) edge[kBottom] = kFlat;
            if (col == game.Cols) edge[kRight] = kFlat;
            // A knob faces a socket and a socket a knob.
            if (row > 1) edge[kTop] = edges[row - 1][col][kBottom] ^ 3;
            if (col > 1) edge[kLeft] = edges[row][col - 1][kRight] ^ 3;

            for (Side side : kPaintOrder)
                if (edge[side] == kSocket) {
                    const platform::Point c = SideCentre(plan, side);
                    CutDisc(cut, c.x, c.y);
                }
            for (Side side : kPaintOrder)
                if (edge[side] == kKnob) {
                    const platform::Point c = SideCentre(plan, side);
                    CopyDisc(cut, c.x, c.y);
                }

            ShadePiece(game, row, col);
            game.Rotation[row][col] = 1;
            game.Host->setProgressPosition(CellToIndex({col, row}) / 2);
        }
    }
}

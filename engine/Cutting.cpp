#include "engine/Cutting.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "engine/Random.h"
#include "engine/Shading.h"
#include "platform/forms/PlatformError.h"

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

const char* const kCannotCutAtLevel = "Картинку нельзя разрезать на этом уровне: ";
const char* const kChooseAnotherSize = " Выберите другой размер в настройках.";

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

// Calls paint(dy, dxFrom, dxTo) for every row of the disc of radius U: the pixels (dx, dy) with
// dx * dx + dy * dy <= U * U are those with dx in dxFrom..dxTo.
template <class Paint>
void ForEachDiscRow(int radius, Paint paint) {
    for (int dy = -radius; dy <= radius; ++dy) {
        int reach = 0;
        while (reach < radius && (reach + 1) * (reach + 1) + dy * dy <= radius * radius) ++reach;
        paint(dy, -reach, reach);
    }
}

// The columns x0 + dxFrom .. x0 + dxTo of row y that lie in `bitmap`, as [from, to).
struct Span {
    int from;
    int to;
};
Span ClipSpan(const platform::Bitmap& bitmap, int x0, int dxFrom, int dxTo) {
    return {std::max(x0 + dxFrom, 0), std::min(x0 + dxTo + 1, bitmap.width())};
}

// A socket: the disc takes the colour of pixel (0, 0), the white margin, so it cuts into the
// body and becomes transparent. Pixel (0, 0) keeps its colour while the disc is painted, even
// where the disc covers it.
void CutDisc(CutContext& c, int x0, int y0) {
    const platform::Pixel colour = c.canvas.pixel(0, 0);
    ForEachDiscRow(c.plan.Margin, [&](int dy, int dxFrom, int dxTo) {
        const int y = y0 + dy;
        if (unsigned(y) >= unsigned(c.canvas.height())) return;
        const Span span = ClipSpan(c.canvas, x0, dxFrom, dxTo);
        auto row = c.canvas.row(y);
        for (int x = span.from; x < span.to; ++x) row[std::size_t(x)] = colour;
    });
}

// A knob: the disc shows the picture, reaching across the cell's border into the neighbour's
// cell. Piece pixel (U, U) stands for picture pixel ((col - 1) * S, (row - 1) * S); picture
// pixels beyond its edge read as white.
void CopyDisc(CutContext& c, int x0, int y0) {
    const int shiftX = (c.col - 1) * c.plan.CellSide - c.plan.Margin;
    const int shiftY = (c.row - 1) * c.plan.CellSide - c.plan.Margin;
    ForEachDiscRow(c.plan.Margin, [&](int dy, int dxFrom, int dxTo) {
        const int y = y0 + dy;
        if (unsigned(y) >= unsigned(c.canvas.height())) return;
        const Span span = ClipSpan(c.canvas, x0, dxFrom, dxTo);
        if (span.from >= span.to) return;
        platform::Pixel* out = c.canvas.row(y).data();
        const int sy = y + shiftY;
        if (unsigned(sy) >= unsigned(c.picture.height())) {
            std::fill(out + span.from, out + span.to, platform::kWhite);
            return;
        }
        // The part of the span over the picture, and white on either side of it.
        const int from = std::clamp(-shiftX, span.from, span.to);
        const int to = std::clamp(c.picture.width() - shiftX, from, span.to);
        std::fill(out + span.from, out + from, platform::kWhite);
        std::copy(c.picture.row(sy).data() + from + shiftX, c.picture.row(sy).data() + to + shiftX,
                  out + from);
        std::fill(out + to, out + span.to, platform::kWhite);
    });
}

// Paints white everything of a square bitmap but the body, the square from (margin, margin) to
// (end, end). Rows follow each other in memory, so the margin to the right of one body row and
// the margin to the left of the next are one run of pixels, as are the top rows with the left
// margin of the first body row, and the right margin of the last with the bottom rows.
void FillMargins(platform::Bitmap& bitmap, int margin, int end) {
    const std::span<platform::Pixel> pixels = bitmap.pixels();
    const std::size_t side = std::size_t(bitmap.width());
    const auto at = [&](int x, int y) { return pixels.begin() + std::ptrdiff_t(y * side + x); };
    std::fill(at(0, 0), at(margin, margin), platform::kWhite);
    for (int y = margin; y + 1 < end; ++y)
        std::fill(at(end, y), at(margin, y + 1), platform::kWhite);
    std::fill(at(end, end - 1), pixels.end(), platform::kWhite);
}

platform::Point SideCentre(const CutPlan& plan, Side side) {
    switch (side) {
        case kTop:
            return {plan.SideMiddle, plan.Margin};
        case kLeft:
            return {plan.Margin, plan.SideMiddle};
        case kBottom:
            return {plan.SideMiddle, plan.BodyEnd};
        case kRight:
            return {plan.BodyEnd, plan.SideMiddle};
    }
    return {};
}

}  // namespace

int RowsToCut(int level, int chosenRows) {
    if (chosenRows >= kFewestChosenRows && chosenRows <= kGridSide) return chosenRows;
    return (std::min(level, 1) + 1) * 3;
}

int PieceImageSide(int level, int picHeight) {
    const int rows = RowsToCut(level, 0);
    const int S = picHeight > 0 ? RoundedQuotient(picHeight, rows) : 0;
    return S > 0 ? 8 * S / 6 + 6 : 0;
}

CutPlan PlanCut(int level, int chosenRows, int picWidth, int picHeight) {
    CutPlan plan;
    plan.Rows = RowsToCut(level, chosenRows);
    const bool chosen = plan.Rows == chosenRows;
    // A size the player chose is refused with the size named, and a way out.
    const std::string cannotCut =
        chosen ? "Картинку нельзя разрезать на " + std::to_string(plan.Rows) + " рядов: "
               : kCannotCutAtLevel;
    const std::string after = chosen ? kChooseAnotherSize : "";
    const auto refuse = [&](const std::string& why, std::initializer_list<std::string> values) {
        throw platform::PlatformError(platform::formatMessage(cannotCut + why, values) + after);
    };
    plan.CellSide = picHeight > 0 ? RoundedQuotient(picHeight, plan.Rows) : 0;
    if (plan.CellSide <= 0)
        refuse(
            "она слишком низкая: сторона клетки выходит равной нулю (высота в точках: %s, "
            "рядов деталей: %s).",
            {std::to_string(picHeight), std::to_string(plan.Rows)});
    if (chosen && plan.CellSide < kSmallestChosenCell)
        refuse(
            "она слишком низкая: сторона клетки выходит %s точек, а она должна быть не меньше "
            "%s.",
            {std::to_string(plan.CellSide), std::to_string(kSmallestChosenCell)});
    plan.Cols = picWidth / plan.CellSide;
    if (plan.Cols <= 0)
        refuse(
            "она слишком узкая: её ширина меньше стороны клетки (ширина в точках: %s, "
            "сторона клетки: %s).",
            {std::to_string(picWidth), std::to_string(plan.CellSide)});
    // The test divides by the column count, not by the cell size. At a chosen size, a last
    // column that would hold less than half a cell of the picture is left out: those picture
    // columns belong to no piece, rather than making pieces that are little but knobs.
    if (picWidth % plan.Cols != 0) {
        const int sliver = picWidth - plan.Cols * plan.CellSide;
        if (!chosen || 2 * sliver >= plan.CellSide) ++plan.Cols;
    }
    if (plan.Cols > kGridSide)
        refuse(
            "она слишком широкая для своей высоты: столбцов деталей выходит %s, а их может "
            "быть не больше %s.",
            {std::to_string(plan.Cols), std::to_string(kGridSide)});
    plan.Margin = plan.CellSide / 6;
    plan.SideMiddle = 4 * plan.CellSide / 6;
    plan.BodyEnd = 7 * plan.CellSide / 6;
    plan.KnobLimit = 8 * plan.CellSide / 6;
    plan.ImageSide = plan.KnobLimit + 6;
    if (std::int64_t(plan.ImageSide) * plan.ImageSide > platform::kMaxBitmapPixels)
        refuse("она слишком велика: детали не поместятся в памяти.", {});
    return plan;
}

void CutPieces(TGame& game) {
    const CutPlan plan = PlanCut(game.Level, game.ChosenRows, game.PicWidth, game.PicHeight);
    game.Rows = plan.Rows;
    game.Cols = plan.Cols;
    game.Count = game.Rows * game.Cols;
    game.Host->setProgressMax(game.Count);

    const platform::Bitmap& picture = game.Host->pictureImage().picture();
    // The rules' letters, as the steps below are written with them.
    const int S = plan.CellSide, U = plan.Margin, F = plan.BodyEnd, H = plan.ImageSide;
    EdgeTable edges{};
    for (int row = 1; row <= game.Rows; ++row) {
        for (int col = 1; col <= game.Cols; ++col) {
            platform::ImageControl& piece = *game.Pieces[row][col];
            piece.setHeight(H);
            piece.setWidth(H);
            // An H x H bitmap in the memory of the piece's last one where that will do: white
            // around the body, and the body copied over next. A cell of 1 pixel has no body to
            // copy: it stays white.
            platform::Bitmap& canvas = piece.editPicture();
            canvas.reset(H, H, platform::kUnfilled);
            if (S <= 1)
                canvas.fillRect({0, 0, H, H}, platform::kWhite);
            else
                FillMargins(canvas, U, F);
            game.Board->adopt(piece);
            piece.setTransparent(true);
            piece.setTag(CellToIndex(game, {col, row}));

            CutContext cut{canvas, picture, row, col, plan};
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
            game.Host->setProgressPosition(CellToIndex(game, {col, row}) / 2);
        }
    }
}

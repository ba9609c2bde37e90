/*
 * Checks the consistency of a TGame and compares a saved board with a loaded one for soak tests.
 * checkInvariants first bounds Count, then runs the link matrix, board cell and group symmetry
 * checks in turn, and returns the first problem as text or an empty string. captureBoard flattens
 * the grid's rotations, piece images and link matrix into a BoardState, and compareLoaded walks
 * two such snapshots and describes the first difference. Problems are returned as strings rather
 * than asserted, so the caller decides how to report them.
 */
#include "SoakInvariants.h"

#include <bitset>
#include <cstdlib>
#include <sstream>

namespace soak {

namespace {

using Group = std::bitset<kMaxPieces + 1>;

template <class... Values>
std::string text(const Values&... values) {
    // Folds every argument into one stream with a fold expression, so mixed numbers and text form
    // one message.
    std::ostringstream out;
    (out << ... << values);
    return out.str();
}

// Two pieces of a game with `cols` columns are true neighbours when their cells share a side.
bool gridNeighbours(int a, int b, int cols) {
    // Pieces are numbered from 1 in row-major order. With 4 columns, pieces 1 and 5 sit at (0,0)
    // and (1,0) and are neighbours; pieces 4 and 5 sit at (0,3) and (1,0), distance 4, and are
    // not.
    const int rowA = (a - 1) / cols, colA = (a - 1) % cols;
    const int rowB = (b - 1) / cols, colB = (b - 1) % cols;
    return std::abs(rowA - rowB) + std::abs(colA - colB) == 1;
}

std::string checkLinks(const TGame& game) {
    const int count = game.Count;
    // Row and column 0 are also scanned, so any link there is reported as outside the grid.
    for (int a = 0; a <= kMaxPieces; ++a) {
        for (int b = 0; b <= kMaxPieces; ++b) {
            const int value = game.Links[a][b];
            // LinkBits has to agree with Links for every real pair: a set bit exactly where the
            // link is positive.
            if (a > 0 && b > 0 &&
                ((game.LinkBits[std::size_t(a)][TGame::LinkWord(b)] & TGame::LinkBit(b)) != 0) !=
                    (value > 0))
                return text("Links[", a, "][", b, "] = ", value, " but LinkBits disagrees");
            if (value == 0) continue;
            const std::string at = text("Links[", a, "][", b, "] = ", value);
            // In order, a link must be exactly 1, off the diagonal, between pieces 1..Count,
            // mirrored, and between grid neighbours.
            if (value != 1) return at + ": neither 0 nor 1";
            if (a == b) return at + ": on the diagonal";
            if (a == 0 || b == 0 || a > count || b > count)
                return text(at, ": outside the grid of ", count, " pieces");
            if (game.Links[b][a] != value) return text(at, " but Links[", b, "][", a, "] = 0");
            if (!gridNeighbours(a, b, game.Cols))
                return text(at, ": not neighbours in a grid of ", game.Cols, " columns");
        }
    }
    return {};
}

std::string checkBoard(const TGame& game) {
    // When the game is on the board, the shape must be 3 or 6 rows by 1..kGridSide columns, with
    // Count equal to their product.
    const bool onBoard = gameOnBoard(game);
    if (onBoard && ((game.Rows != 3 && game.Rows != 6) || game.Cols < 1 || game.Cols > kGridSide ||
                    game.Count != game.Rows * game.Cols))
        return text("a game of ", game.Rows, " x ", game.Cols, " with Count ", game.Count);
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            // Every cell of the kGridSide square must hold a piece, because each one is
            // dereferenced.
            const platform::ImageControl& piece = *game.Pieces[row][col];
            const int rotation = game.Rotation[row][col];
            const std::string at = text("cell [", row, ", ", col, "]");
            if (onBoard && row <= game.Rows && col <= game.Cols) {
                if (rotation < 1 || rotation > 4) return text(at, ": Rotation ", rotation);
                if (!piece.visible()) return at + ": a piece of the game is hidden";
                // A piece's tag is its row-major number; with 5 columns, cell [2, 3] must carry
                // tag 8.
                const int index = col + (row - 1) * game.Cols;
                if (piece.tag() != index) return text(at, ": tag ", piece.tag(), " not ", index);
            } else {
                // Cells outside the game, and every cell when nothing is on the board, must have
                // rotation 0 and be hidden.
                if (rotation != 0)
                    return text(at, ": Rotation ", rotation, " outside the game on the board");
                if (piece.visible()) return at + ": visible outside the game on the board";
            }
        }
    }
    return {};
}

// Depth-first over Links > 0 from `start`, as the game finds a group.
Group groupOf(const TGame& game, int start) {
    Group group;
    std::vector<int> stack{start};
    // The start piece always belongs to its own group.
    group.set(std::size_t(start));
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        for (int j = 1; j <= game.Count; ++j) {
            // Only positive links join; pieces already in the group are skipped, so the search
            // ends.
            if (group.test(std::size_t(j)) || game.Links[i][j] <= 0) continue;
            group.set(std::size_t(j));
            stack.push_back(j);
        }
    }
    return group;
}

std::string checkGroups(const TGame& game) {
    std::vector<Group> groups(std::size_t(game.Count) + 1);
    for (int i = 1; i <= game.Count; ++i) groups[std::size_t(i)] = groupOf(game, i);
    // Reachability must go both ways: if j is in i's group, i must be in j's.
    for (int i = 1; i <= game.Count; ++i)
        for (int j = 1; j <= game.Count; ++j)
            if (groups[std::size_t(i)].test(std::size_t(j)) &&
                !groups[std::size_t(j)].test(std::size_t(i)))
                return text("piece ", j, " is in the group of ", i, " but not the reverse");
    return {};
}

ImageState captureImage(const platform::ImageControl& image) {
    return {image.left(),    image.top(),         image.width(),      image.height(), image.tag(),
            image.visible(), image.transparent(), image.hasPicture(), image.picture()};
}

std::string compareImage(const std::string& name, const ImageState& saved, const ImageState& loaded,
                         bool ofTheGame) {
    if (saved.left != loaded.left || saved.top != loaded.top)
        return text(name, " at (", loaded.left, ", ", loaded.top, ") not (", saved.left, ", ",
                    saved.top, ")");
    if (saved.width != loaded.width || saved.height != loaded.height)
        return text(name, " of ", loaded.width, " x ", loaded.height, " not ", saved.width, " x ",
                    saved.height);
    if (saved.visible != loaded.visible) return name + ": visibility differs";
    // A saved tag of 0 and a saved image with no picture are not compared.
    if (saved.tag != 0 && saved.tag != loaded.tag)
        return text(name, ": tag ", loaded.tag, " not ", saved.tag);
    if (saved.hasPicture && (!loaded.hasPicture || !(saved.picture == loaded.picture)))
        return name + ": the picture differs";
    // Pieces of the game must come back transparent, whatever their saved state was.
    if (ofTheGame && !loaded.transparent) return name + ": not transparent";
    return {};
}

}  // namespace

bool gameOnBoard(const TGame& game) {
    // The game is taken to be on the board only when cell [1, 1] exists and is visible.
    return game.Pieces[1][1] && game.Pieces[1][1]->visible();
}

std::string checkInvariants(const TGame& game) {
    // Count is bounded first because the later checks index arrays by it.
    if (game.Count < 0 || game.Count > kMaxPieces) return text("Count ", game.Count);
    for (const auto& check : {checkLinks, checkBoard, checkGroups})
        if (std::string problem = check(game); !problem.empty()) return problem;
    return {};
}

int countLinks(const TGame& game) {
    int links = 0;
    for (int a = 1; a <= kMaxPieces; ++a)
        for (int b = a + 1; b <= kMaxPieces; ++b) links += game.Links[a][b] != 0;
    return links;
}

BoardState captureBoard(const TGame& game, const platform::ImageControl& picture) {
    BoardState state;
    state.Rows = game.Rows;
    state.Cols = game.Cols;
    state.Count = game.Count;
    state.Elapsed = game.Elapsed;
    state.PicWidth = game.PicWidth;
    state.PicHeight = game.PicHeight;
    for (int row = 1; row <= kGridSide; ++row) {
        for (int col = 1; col <= kGridSide; ++col) {
            // Cells are stored row-major, kGridSide to a row, and compareLoaded relies on that
            // order.
            state.Rotation.push_back(game.Rotation[row][col]);
            state.Images.push_back(captureImage(*game.Pieces[row][col]));
        }
    }
    for (int a = 1; a <= kMaxPieces; ++a)
        state.Links.insert(state.Links.end(), game.Links[a].begin() + 1, game.Links[a].end());
    state.Picture = captureImage(picture);
    return state;
}

std::string compareLoaded(const BoardState& saved, const BoardState& loaded) {
    if (saved.Rows != loaded.Rows || saved.Cols != loaded.Cols || saved.Count != loaded.Count)
        return text("a game of ", loaded.Rows, " x ", loaded.Cols, " (", loaded.Count, ") not ",
                    saved.Rows, " x ", saved.Cols, " (", saved.Count, ")");
    if (saved.Elapsed != loaded.Elapsed)
        return text("Elapsed ", loaded.Elapsed, " not ", saved.Elapsed);
    if (saved.Rotation != loaded.Rotation) return "Rotation differs";
    if (saved.Links != loaded.Links) return "Links differ";
    for (std::size_t k = 0; k < saved.Images.size(); ++k) {
        // Undoes the row-major order: k = kGridSide + 2 is cell [2, 3].
        const int row = int(k) / kGridSide + 1, col = int(k) % kGridSide + 1;
        // The saved shape decides which cells must come back transparent.
        const bool ofTheGame = row <= saved.Rows && col <= saved.Cols;
        const std::string name = text("the image of cell [", row, ", ", col, "]");
        if (std::string problem = compareImage(name, saved.Images[k], loaded.Images[k], ofTheGame);
            !problem.empty())
            return problem;
    }
    // The source picture must match in pixels and in size.
    if (!(saved.Picture.picture == loaded.Picture.picture) ||
        saved.Picture.width != loaded.Picture.width ||
        saved.Picture.height != loaded.Picture.height)
        return "the source picture differs";
    // The loaded game's PicWidth and PicHeight must equal the size of the picture actually loaded.
    if (loaded.PicWidth != loaded.Picture.width || loaded.PicHeight != loaded.Picture.height)
        return text("PicWidth x PicHeight ", loaded.PicWidth, " x ", loaded.PicHeight,
                    " not the picture's ", loaded.Picture.width, " x ", loaded.Picture.height);
    return {};
}

}  // namespace soak

#include "engine/Shading.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "engine/EngineState.h"
#include "engine/PixelTransfer.h"
#include "engine/ShadingWords.h"
#include "platform/system/Simd.h"

namespace {

using platform::kWhite;
using platform::Pixel;
using shading::Counts;
using shading::Darken;

// How far the shading looks for white, in rows and columns.
constexpr int kReach = 5;

// ---- Shading a square bitmap in place ------------------------------------------------------
//
// The whiteness of the piece is kept as bits, 64 pixels to a word, one row of words per pixel
// row, with a word of no white on either side. For pixel (x, y) and k = 1..5 the pair "k rows
// above or k columns to the right" and the pair "k rows below or k columns to the left" are
// then whole words: a row's word, or the row's bits shifted by k. Adding the ten words as
// 4-bit counts, 64 at a time, gives n for 64 pixels at once, and a word of pixels with no white
// within reach (most of a large piece) is passed over after a few tests. Only the pixels that
// darken are read again. Shading never makes a pixel white nor changes a white one, so the
// bits taken before it are the bits after it.

void ShadeSquare(platform::Bitmap& bitmap) {
    const bool sse2 = platform::simd() >= platform::Simd::Sse2;
    const int side = bitmap.width();
    const int words = (side + 63) / 64;
    // Row y's words start at (y + kReach) * stride + 1; the rows and words around are zero.
    const int stride = words + 2;
    // Rows of whiteness bits, kept in the engine's state between calls.
    std::vector<std::uint64_t>& whiteBits = Engine.WhiteBits;
    whiteBits.assign(std::size_t(side + 2 * kReach) * std::size_t(stride), 0);
    const auto bitsOf = [&](int y) {
        return whiteBits.data() + std::size_t(y + kReach) * stride + 1;
    };
    const auto takeRow = [&](int y) {
        const Pixel* row = bitmap.row(y).data();
        std::uint64_t* out = bitsOf(y);
        for (int w = 0; w < words; ++w)
            out[w] = shading::WhiteWord(row + 64 * w, std::min(64, side - 64 * w), sse2);
    };
    for (int y = 0; y < std::min(kReach, side); ++y) takeRow(y);

    for (int y = 0; y < side; ++y) {
        // The rows within reach below have their bits before row y is shaded.
        if (y + kReach < side) takeRow(y + kReach);
        const std::uint64_t* here = bitsOf(y);
        Pixel* row = bitmap.row(y).data();
        for (int w = 0; w < words; ++w) {
            const int width = std::min(64, side - 64 * w);
            const std::uint64_t inside = width == 64 ? ~0ull : (1ull << width) - 1;
            const std::uint64_t coloured = ~here[w] & inside;
            if (coloured == 0) continue;
            std::uint64_t above[kReach], below[kReach], right[kReach], left[kReach];
            std::uint64_t near = 0;
            for (int k = 1; k <= kReach; ++k) {
                above[k - 1] = bitsOf(y - k)[w];
                below[k - 1] = bitsOf(y + k)[w];
                // Bit i of right is pixel i + k of the row, bit i of left pixel i - k.
                right[k - 1] = here[w] >> k | here[w + 1] << (64 - k);
                left[k - 1] = here[w] << k | here[w - 1] >> (64 - k);
                near |= above[k - 1] | below[k - 1] | right[k - 1] | left[k - 1];
            }
            std::uint64_t darkened = coloured & near;
            if (darkened == 0) continue;
            Counts n;
            for (int k = 0; k < kReach; ++k) {
                n.add(above[k] | right[k]);
                n.add(below[k] | left[k]);
            }
            Pixel* pixels = row + 64 * w;
            n.bit0 &= coloured;
            n.bit1 &= coloured;
            n.bit2 &= coloured;
            n.bit3 &= coloured;
            shading::DarkenWord(pixels, n, darkened, width, sse2);
        }
    }
}

// ---- Shading in the stored order of the BMP form ---------------------------------------------

// In a window, bit kReach + k stands for the position k rows or columns away.
constexpr std::uint16_t kWindowMask = (1u << (2 * kReach + 1)) - 1;
constexpr std::uint16_t kSelfBit = 1u << kReach;

// Shades side x side pixels in stored order, the bottom row first, as ShadeSquare does on the
// picture itself. For an image whose bitmap is not of its own size.
void ShadeStoredPixels(Pixel* pixels, int side) {
    // Per column, the whiteness of the stored rows around the current one.
    std::vector<std::uint16_t>& columnWindows = Engine.ColumnWindows;
    columnWindows.assign(std::size_t(side), 0);
    auto white = [&](int y, int x) { return pixels[std::size_t(y) * side + x] == kWhite; };
    for (int x = 0; x < side; ++x)
        for (int k = 0; k <= kReach && k < side; ++k)
            if (white(k, x)) columnWindows[x] |= std::uint16_t(1u << (kReach + k));

    for (int y = 0; y < side; ++y) {
        Pixel* row = pixels + std::size_t(y) * side;
        std::uint16_t rowWindow = 0;
        for (int k = 0; k <= kReach && k < side; ++k)
            if (row[k] == kWhite) rowWindow |= std::uint16_t(1u << (kReach + k));
        for (int x = 0; x < side; ++x) {
            if (row[x] != kWhite) {
                const unsigned around = (columnWindows[x] | rowWindow) & kWindowMask & ~kSelfBit;
                const int n = std::popcount(around);
                if (n > 0) row[x] = Darken(row[x], n);
            }
            rowWindow >>= 1;
            if (x + 1 + kReach < side && row[x + 1 + kReach] == kWhite)
                rowWindow |= std::uint16_t(1u << (2 * kReach));
        }
        const int entering = y + 1 + kReach;
        for (int x = 0; x < side; ++x) {
            columnWindows[x] >>= 1;
            if (entering < side && white(entering, x))
                columnWindows[x] |= std::uint16_t(1u << (2 * kReach));
        }
    }
}

}  // namespace

void ShadePiece(TGame& game, int row, int col) {
    platform::ImageControl& piece = *game.Pieces[row][col];
    const int side = piece.height();
    const platform::Bitmap& bitmap = piece.picture();
    if (side <= 0) return;
    if (bitmap.width() == side && bitmap.height() == side) {
        ShadeSquare(piece.editPicture());
        return;
    }
    // An image whose bitmap is not of its own size takes a side x side bitmap, white where the
    // old one does not reach.
    LoadStoredPixels(bitmap, side, Engine.PixelBuf);
    ShadeStoredPixels(Engine.PixelBuf.data(), side);
    StoreStoredPixels(Engine.PixelBuf, side, piece);
}

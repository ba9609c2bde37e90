// Every path of the pixel kernels, each against the plain loop of its rule, pixel for pixel:
// the quarter turn's AVX2, SSE2 and plain paths, shading's AVX2, SSE2 and plain paths and its
// pass in stored order, at every side from 1 to 70 and at the sides of real pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/QuarterTurn.h"
#include "engine/Shading.h"
#include "platform/system/Simd.h"
#include "support/EngineFixture.h"
#include "support/KernelPaths.h"

namespace {

using platform::Bitmap;
using platform::kWhite;
using platform::Pixel;
using platform::Simd;
using testing_support::KernelSides;

// The same sequence on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed | 1) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

private:
    std::uint32_t state_;
};

// A side x side picture, row after row: white in blobs of a few pixels, so that every count
// of white neighbours occurs, and any other colour with any fourth byte elsewhere.
std::vector<Pixel> PictureOfSide(int side) {
    Noise noise(std::uint32_t(side) * 2654435761u);
    std::vector<Pixel> blobs(std::size_t((side + 2) / 3 + 1) * std::size_t((side + 1) / 2 + 1));
    for (Pixel& blob : blobs) blob = noise.next() % 3 == 0 ? kWhite : 0;
    std::vector<Pixel> pixels(std::size_t(side) * std::size_t(side));
    const std::size_t blobsPerRow = std::size_t((side + 2) / 3 + 1);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool white = blobs[std::size_t(y / 2) * blobsPerRow + std::size_t(x / 3)] != 0;
            Pixel colour = noise.next();
            if (colour == kWhite) colour ^= 1;
            pixels[std::size_t(y) * side + x] = white ? kWhite : colour;
        }
    return pixels;
}

// "" when the two pictures agree, else where they first differ.
std::string FirstDifference(const std::vector<Pixel>& got, const std::vector<Pixel>& want,
                            int side) {
    for (std::size_t i = 0; i < want.size(); ++i)
        if (got[i] != want[i])
            return "pixel (" + std::to_string(i % std::size_t(side)) + ", " +
                   std::to_string(i / std::size_t(side)) + ") is " + std::to_string(got[i]) +
                   ", not " + std::to_string(want[i]);
    return "";
}

// ---- The quarter turn ----------------------------------------------------------------------

class QuarterTurnPaths : public ::testing::TestWithParam<Simd> {};

TEST_P(QuarterTurnPaths, GiveThePixelsOfThePlainLoop) {
    RUN_ON_PATH(GetParam());
    for (int side : KernelSides()) {
        const std::vector<Pixel> from = PictureOfSide(side);
        std::vector<Pixel> to(from.size(), 0x12345678);
        TurnQuarterClockwise(from.data(), to.data(), side);
        // Pixel (x, y) goes to (side - 1 - y, x).
        std::vector<Pixel> want(from.size());
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                want[std::size_t(x) * side + std::size_t(side - 1 - y)] =
                    from[std::size_t(y) * side + x];
        EXPECT_EQ(FirstDifference(to, want, side), "") << "side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, QuarterTurnPaths,
                         ::testing::Values(Simd::Avx2, Simd::Sse2, Simd::Plain),
                         testing_support::SimdName);

// ---- Shading -------------------------------------------------------------------------------

// The rule of Shading.h, pixel by pixel: n counts the k in 1..5 for which the pixel k rows
// above or else k columns to the right is white, and those for which the pixel k rows below or
// else k columns to the left is white; each colour byte v of a pixel that is not white becomes
// v * (8 - n) div 8, 0 from n = 9 on, and the fourth byte stays.
std::vector<Pixel> ShadedByTheRule(const std::vector<Pixel>& pixels, int side) {
    const auto white = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < side && y < side &&
               pixels[std::size_t(y) * side + x] == kWhite;
    };
    std::vector<Pixel> shaded = pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (white(x, y)) continue;
            int n = 0;
            for (int k = 1; k <= 5; ++k) {
                n += white(x, y - k) || white(x + k, y);
                n += white(x, y + k) || white(x - k, y);
            }
            const Pixel p = pixels[std::size_t(y) * side + x];
            Pixel out = p & 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const Pixel v = p >> shift & 0xFF;
                out |= (n >= 9 ? 0 : v * Pixel(8 - n) / 8) << shift;
            }
            shaded[std::size_t(y) * side + x] = out;
        }
    return shaded;
}

struct ShadingPath {
    const char* name;
    Simd simd;
    // The piece's bitmap is larger than the piece, so shading takes its square in stored
    // order, the bottom row first.
    bool storedOrder;
};

void PrintTo(const ShadingPath& path, std::ostream* out) {
    *out << path.name;
}

class ShadingPaths : public testing_support::EngineFixture,
                     public ::testing::WithParamInterface<ShadingPath> {};

TEST_P(ShadingPaths, GiveThePixelsOfThePlainLoop) {
    RUN_ON_PATH(GetParam().simd);
    platform::ImageControl& piece = *Game.Pieces[1][1];
    for (int side : KernelSides()) {
        const std::vector<Pixel> pixels = PictureOfSide(side);
        const int extra = GetParam().storedOrder ? 3 : 0;
        Bitmap bitmap(side + extra, side + extra, 0x00804020);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) bitmap.setPixel(x, y, pixels[std::size_t(y) * side + x]);
        piece.setHeight(side);
        piece.setWidth(side);
        piece.setPicture(std::move(bitmap));
        ShadePiece(Game, 1, 1);
        const Bitmap& shaded = piece.picture();
        ASSERT_EQ(shaded.width(), side);
        ASSERT_EQ(shaded.height(), side);
        const std::vector<Pixel> got(shaded.pixels().begin(), shaded.pixels().end());
        EXPECT_EQ(FirstDifference(got, ShadedByTheRule(pixels, side), side), "") << "side " << side;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, ShadingPaths,
                         ::testing::Values(ShadingPath{"avx2", Simd::Avx2, false},
                                           ShadingPath{"sse2", Simd::Sse2, false},
                                           ShadingPath{"plain", Simd::Plain, false},
                                           ShadingPath{"storedOrder", Simd::Plain, true}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace

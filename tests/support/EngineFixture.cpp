/*
 * Gives each engine test a fresh global game. It points the program folder to a temporary folder,
 * resets the engine, fixes the random seed and sets up Game with the fixture's board and host. The
 * destructor reverses these steps. Its helpers read and set piece positions and the board's
 * stacking order by piece index. CoordinatePicture builds pictures in which each pixel's colour
 * encodes its own coordinates.
 */
#include "support/EngineFixture.h"

#include "engine/EngineState.h"
#include "engine/Random.h"
#include "platform/system/ProgramFolder.h"

namespace testing_support {

EngineFixture::EngineFixture() {
    platform::setProgramFolder(folder.path());
    ResetEngine();
    // A fixed seed gives every test the same random sequence.
    RandSeed(1);
    InitGame(Game, board, host);
}

EngineFixture::~EngineFixture() {
    // The board and the host go with the fixture.
    ResetEngine();
    platform::setProgramFolder("");
}

void EngineFixture::setPicture(platform::Bitmap picture) {
    // Auto-size is turned on before the picture is set, so that the control takes the picture's
    // size.
    host.picture.setAutoSize(true);
    host.picture.setPicture(std::move(picture));
}

platform::ImageControl& EngineFixture::piece(int index) {
    return PieceOf(Game, index);
}

platform::Point EngineFixture::at(int index) {
    return {piece(index).left(), piece(index).top()};
}

void EngineFixture::place(int index, platform::Point p) {
    piece(index).setLeft(p.x);
    piece(index).setTop(p.y);
}

std::vector<int> EngineFixture::stacking() {
    std::vector<int> order;
    // Gives piece indices in stacking order and skips controls that are not pieces.
    for (const platform::ImageControl* c : board.stackingOrder())
        for (int i = 1; i <= Game.Count; ++i)
            if (c == &piece(i)) order.push_back(i);
    return order;
}

void EngineFixture::stackInOrder(const std::vector<int>& backToFront) {
    // Each call brings its piece to the front, so the last index in the list ends on top.
    for (int i : backToFront) board.bringToFront(piece(i));
}

platform::Pixel CoordinateColour(int x, int y) {
    // x goes in the upper 12 bits and y in the lower 12, so (5, 3) gives 0x005003. Coordinates
    // repeat every 4096.
    return platform::Pixel(x & 0xFFF) << 12 | platform::Pixel(y & 0xFFF);
}

platform::Bitmap CoordinatePicture(int width, int height) {
    platform::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, CoordinateColour(x, y));
    return picture;
}

}  // namespace testing_support

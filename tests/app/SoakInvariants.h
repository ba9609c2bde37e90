#pragma once

#include <string>
#include <vector>

#include "engine/Game.h"
#include "platform/forms/Bitmap.h"
#include "platform/forms/ImageControl.h"

// What the soak test checks of the one game record after every step, and what it compares when
// a saved game comes back.
namespace soak {

// A game's pieces are on the board from the reveal of a new or loaded game until the board is
// cleared; a finished game stays on it.
bool gameOnBoard(const TGame& game);

// The first broken rule of the record, or an empty text:
// - Links holds only 0 and 1, is symmetric with a zero diagonal, names no index 0 and none past
//   Count, and joins only true neighbours in the picture's grid;
// - with a game on the board: Rows 3 or 6, Cols 1..16, Count = Rows x Cols, each cut piece has
//   Rotation 1..4, is visible and carries its piece index; every other image is hidden and its
//   Rotation 0. With none: every image hidden, every Rotation 0;
// - every group found by a depth-first traversal over Links is consistent: when j is in the
//   group of i, i is in the group of j.
std::string checkInvariants(const TGame& game);

// Pairs of joined pieces.
int countLinks(const TGame& game);

struct ImageState {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int tag = 0;
    bool visible = false;
    bool transparent = false;
    bool hasPicture = false;
    platform::Bitmap picture;
};

// The game as a saved file holds it: the record's board and all 256 piece images, row by row,
// and the source picture.
struct BoardState {
    int Rows = 0;
    int Cols = 0;
    int Count = 0;
    int Elapsed = 0;
    int PicWidth = 0;
    int PicHeight = 0;
    std::vector<int> Rotation;  // [1..16][1..16], row by row
    std::vector<int> Links;     // [1..256][1..256], row by row
    std::vector<ImageState> Images;
    ImageState Picture;
};

BoardState captureBoard(const TGame& game, const platform::ImageControl& picture);

// The first difference between a game as it was saved and as it was loaded back, or an empty
// text. An image's tag and picture are compared where the file carries them: an image that was
// never cut has neither, and loading leaves whatever the receiving image has.
std::string compareLoaded(const BoardState& saved, const BoardState& loaded);

}  // namespace soak

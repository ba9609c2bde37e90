#pragma once

#include <vector>

// The sizes a player may choose beside "по уровню": 8 rows up to the 16 the grid holds, each
// with what it gives for the current picture.
struct SizeChoice {
    int Rows = 0;
    // Rows x Cols for the picture; 0 when there is no picture or the picture cannot give it.
    int Pieces = 0;
    // False when the picture cannot be cut into this many rows: more than 16 columns, a cell
    // below 40 pixels, pieces too large for memory.
    bool Offered = true;
    friend bool operator==(const SizeChoice&, const SizeChoice&) = default;
};

// Every size from 8 to 16 rows, fewest first. Without a picture (a side of 0) every size is
// offered and none has a count.
std::vector<SizeChoice> SizeChoices(int picWidth, int picHeight);

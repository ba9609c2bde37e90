#pragma once

// The board view's zoom: the ladder of zooms the player steps through, the mapping between the
// view's pixels and the board's, and the zoom that fits a box into the view. No Qt: the rules
// stay in board pixels and this is all the view knows of a zoom.

#include <algorithm>
#include <cmath>

namespace board_zoom {

// The ladder: 2^(k/3) for k = -9 ... 3, from 1/8 to 2. Whole powers of two are exact.
inline constexpr int kLowestStep = -9;
inline constexpr int kHighestStep = 3;

inline double zoomOfStep(int step) {
    return std::exp2(step / 3.0);
}
inline double lowestZoom() {
    return zoomOfStep(kLowestStep);
}

// The next zoom of the ladder above or below `zoom`, which may lie between two steps after a
// fit; the end of the ladder when there is none.
inline double zoomIn(double zoom) {
    for (int step = kLowestStep; step <= kHighestStep; ++step)
        if (zoomOfStep(step) > zoom * (1 + 1e-9)) return zoomOfStep(step);
    return zoomOfStep(kHighestStep);
}
inline double zoomOut(double zoom) {
    for (int step = kHighestStep; step >= kLowestStep; --step)
        if (zoomOfStep(step) < zoom * (1 - 1e-9)) return zoomOfStep(step);
    return zoomOfStep(kLowestStep);
}

// The step of the ladder nearest to `zoom`, by ratio: where a continuous zoom comes to rest.
inline double nearestZoom(double zoom) {
    const long step = std::lround(3 * std::log2(std::max(zoom, 1e-9)));
    return zoomOfStep(int(std::clamp<long>(step, kLowestStep, kHighestStep)));
}

// The board coordinate shown at a pixel of the zoomed board, counted from the board's origin
// (the pointer plus the scroll offset): floor(pixel / zoom). At zoom 1 it is the pixel itself.
inline int toBoard(int pixel, double zoom) {
    return static_cast<int>(std::floor(pixel / zoom));
}

// The first pixel of the zoomed board whose board coordinate is `board` or more: where a piece
// whose edge lies at `board` begins on the screen. Taken from toBoard itself, so that the two
// never disagree by a rounding: toBoard(toPixel(b)) == b whenever some pixel shows b, which is
// always so at a zoom of 1 or more; and toPixel(toBoard(p)) == p at a zoom of 1 or less.
inline int toPixel(int board, double zoom) {
    int pixel = static_cast<int>(std::ceil(board * zoom));
    while (toBoard(pixel - 1, zoom) >= board) --pixel;
    while (toBoard(pixel, zoom) < board) ++pixel;
    return pixel;
}

// The largest zoom, at most 1 and at least the ladder's lowest, at which a box of
// `width` x `height` board pixels fits into a view of `viewWidth` x `viewHeight` pixels.
inline double fitZoom(int width, int height, int viewWidth, int viewHeight) {
    double zoom = 1;
    if (width > 0) zoom = std::min(zoom, double(viewWidth) / width);
    if (height > 0) zoom = std::min(zoom, double(viewHeight) / height);
    zoom = std::max(zoom, lowestZoom());
    // The box's last pixel must end within the view, whatever the rounding.
    while (zoom > lowestZoom() &&
           (toPixel(width, zoom) > viewWidth || toPixel(height, zoom) > viewHeight))
        zoom = std::max(lowestZoom(), zoom * (1 - 1e-6));
    return zoom;
}

// The fit of the board rectangle [left, right) x [top, bottom) into a view with `room` pixels
// across and `roomDown` down while no scroll bar shows. The zoomed board reaches from its origin,
// or from the box where it lies left of or above it, to the box and to the view's far side, so a
// box away from the origin can need a scroll bar, `bar` pixels thick, which then takes room.
inline double fitBoxZoom(int left, int top, int right, int bottom, int room, int roomDown,
                         int bar) {
    int across = room, down = roomDown;
    double zoom = fitZoom(right - left, bottom - top, across, down);
    // Each pass takes the bars that the zoom before needs; they only take room, so a few settle.
    for (int pass = 0; pass < 4; ++pass) {
        const auto needsBar = [&](int from, int to, int view) {
            return std::max(toPixel(to, zoom), view) - std::min(toPixel(from, zoom), 0) > view;
        };
        const int nextAcross = room - (needsBar(top, bottom, down) ? bar : 0);
        const int nextDown = roomDown - (needsBar(left, right, across) ? bar : 0);
        if (nextAcross == across && nextDown == down) return zoom;
        across = std::min(across, nextAcross);
        down = std::min(down, nextDown);
        zoom = fitZoom(right - left, bottom - top, across, down);
    }
    return zoom;
}

}  // namespace board_zoom

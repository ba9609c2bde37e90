#pragma once

#include "engine/Game.h"
#include "platform/forms/ImageControl.h"
#include "platform/forms/Mouse.h"

// The mouse events of every piece image. The sender's tag is its piece index; x and y are in
// the image's own pixels, which are its bitmap's pixels: the board view turns the pointer into
// board pixels at any zoom, so the rules never see the zoom.
//
// A press on a white pixel hands the press on to whatever lies beneath: the piece goes to the
// back and the board ends the press and presses the left button again at the pointer. Each
// piece hands on at most once until a picture pixel is pressed or a game starts, so a stack
// of pieces all white at one point passes the press down once per piece and then swallows it.
// A press on a picture pixel raises the piece and, by button: left drags its group, left with
// Ctrl detaches the piece and drags it alone, right turns the group, middle does nothing more.
void PieceMouseDown(TGame& game, platform::ImageControl& sender, platform::MouseButton button,
                    platform::ShiftState shift, int x, int y);
// With the left button held and a drag armed, moves the group so that the pressed point comes
// back under the pointer.
void PieceMouseMove(TGame& game, platform::ImageControl& sender, platform::ShiftState shift, int x,
                    int y);
// Any release disarms the drag; the left release of a plain drag snaps while a game is in play.
// The end of a game may raise the error of the champions file.
void PieceMouseUp(TGame& game, platform::ImageControl& sender, platform::MouseButton button,
                  platform::ShiftState shift, int x, int y);

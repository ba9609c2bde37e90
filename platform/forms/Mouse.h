#pragma once

namespace platform {

enum class MouseButton { Left, Right, Middle };

// The modifier keys and the mouse buttons held during a mouse event.
struct ShiftState {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;
    bool left = false;
    bool right = false;
    bool middle = false;
    friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

}  // namespace platform

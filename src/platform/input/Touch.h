#pragma once
#include "scene/Math.h"

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in one frame. Positions are in screen pixels with y upwards from
// the bottom edge; deltaPosition is the movement since the previous frame (0 when it began).
struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// A raw finger event, before it is folded into a frame's records. SDL finger events and
// InputInjector both arrive in this form.
struct TouchEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int fingerId = 0;
    Vec2 position{0.0f};  // pixels, y up; unused for Cancel
};

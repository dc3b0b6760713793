#pragma once

// The keys the game reads. Letters are read by their position on the keyboard (the WASD block
// stays under the same fingers on every layout). Both Shift keys read as Shift, both Enter keys
// as Enter. A gamepad's buttons and its left stick's four directions read as keys of their own
// (Pad...), so everything that reads the frame's keys sees the pad too.
enum class Key {
    A, D, W, S, Left, Right, Up, Down, Space, Escape,
    Tab, Enter, Shift,
    PadA, PadB, PadStart, PadUp, PadDown, PadLeft, PadRight,
    StickUp, StickDown, StickLeft, StickRight,
    Count
};

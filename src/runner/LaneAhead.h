#pragma once

// What the street holds ahead in one lane, read the way the hero's own probes meet it: rays
// down the lane at his feet, at his obstacle probe and above his head. It names the nearest
// thing that asks for a move and how far off it is (from the rays' start).
struct LaneAhead {
    enum class Asks {
        Nothing,  // nothing in the way within the look (a cart with a ramp is run up)
        Jump,     // low crates, sacks, a cart without a ramp
        Roll,     // a carpet hung across the lane
        Dodge,    // high crates: only another lane gets past
    };
    Asks asks = Asks::Nothing;
    float distance = 1e9f;

    // The lane at x, for a hero whose feet are at `feetY`, from z = `fromZ` on for `length`.
    static LaneAhead look(float x, float feetY, float fromZ, float length);
    // Whether the lane at x asks no move between `fromZ` and `toZ` (a neighbour lane a hero may
    // change into); with `beside`, nothing stands in it beside the hero at x = `heroX` either.
    static bool clear(float x, float heroX, float feetY, float fromZ, float toZ, bool beside);
};

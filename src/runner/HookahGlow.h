#pragma once

// What the player sees of the hookah's flicker. The flicker draws its intensity at random on
// every frame (0 to 9); shown as drawn, the light washed the street to white up to 60 times a
// second. The glow shows a drawn value tone-mapped so the lit street keeps its colour at the
// highest draw, and with "Reduce flashing" on it holds each shown value for kHold seconds, so
// the light changes at most three times a second. The draws themselves are left alone: a
// seeded run takes the same random numbers as before.
class HookahGlow {
public:
    static constexpr float kHighestDraw = 9.0f;  // the flicker's highest intensity
    static constexpr float kBrightest = 0.8f;    // what the highest draw is shown as
    static constexpr float kHold = 0.4f;         // seconds a shown value stays, reduced

    // The intensity shown for a drawn one: in proportion, the highest draw at kBrightest.
    static float toneMap(float drawn);

    // One frame of the flicker: `drawn` is the light's intensity as the flicker left it,
    // `elapsed` and `length` the flicker's time so far and its whole length, `running` false
    // once it has ended. Returns the intensity to show.
    float show(float drawn, float dt, float elapsed, float length, bool running, bool reduce);

private:
    bool lit_ = false;     // a value is being shown
    float shown_ = 0.0f;
    float held_ = 0.0f;    // seconds the shown value has stayed
};

#pragma once
#include "scene/Math.h"

// A swipe's least length, the same stretch of glass on every screen: 20 pixels on the
// 540-pixel-wide phone window the game was made for, growing with the window's shorter side
// (the phone's width whichever way it is held). The player's sensitivity, 0 (low) to 1 (high),
// halves or doubles it at the ends; 0.5 keeps it as made.
namespace swipe {

constexpr float kMadeForPixels = 20.0f;
constexpr float kMadeForSide = 540.0f;
constexpr float kDefaultSensitivity = 0.5f;

float thresholdPixels(Vec2 screenSize, float sensitivity);

}  // namespace swipe

#pragma once
#include "input/Touch.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;

// Turns the shop's preview model about its own vertical axis while a finger swipes sideways:
// the first sideways movement of a touch sets the direction, and the model turns 3 degrees a
// frame until a touch ends (a finger moving left turns it by +3, moving right by -3).
class CharRotate : public Component {
public:
    Ref<SceneObject> Player;   // the preview model
    Touch initialTouch{};      // the touch that began the gesture; all zero when none
    float distance = 0.0f;     // pixels of the last measured sideways movement
    float deltaX = 0.0f;       // start x minus current x of that movement, pixels
    bool hasSwiped = false;    // a swipe is in progress

    static constexpr float kDegreesPerFrame = 3.0f;

    void update() override;
};

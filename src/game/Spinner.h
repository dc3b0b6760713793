#pragma once
#include "scene/Component.h"
#include "scene/Math.h"

// Turns its object about its own axes: the sample scene's stand-in for the game's scenery.
class Spinner : public Component {
public:
    Vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};

    void update() override;
    void Reverse();
};

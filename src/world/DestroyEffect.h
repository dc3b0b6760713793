#pragma once
#include "scene/Component.h"

// Removes its own object a set time after it starts: for short-lived effects.
class DestroyEffect : public Component {
public:
    float time = 0;  // seconds from start until the object is destroyed

    void start() override;
};

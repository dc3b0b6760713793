#pragma once
#include "scene/Component.h"

// Turns its object steadily about the object's own z axis, once per physics step.
class RotateQuads : public Component {
public:
    float speedRotate = 100;  // degrees per second

    void fixedUpdate() override;
};

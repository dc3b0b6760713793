#pragma once
#include "scene/Component.h"

// A soft patch of shade on the ground under its parent (the hero, the guard): it follows the
// parent along the ground, lies flat on it, and grows smaller and fainter as the parent rises,
// so a jump's height shows in how far the figure is above its shadow. Its object carries the
// renderer that draws the patch (a plane with a soft round texture).
class GroundShadow : public Component {
public:
    float groundY = 0.0f;    // height of the ground it lies on
    float size = 1.0f;       // width of the patch with the parent on the ground (unscaled parent)
    float fadeHeight = 3.0f; // at this height above the ground the patch is at its faintest

    void lateUpdate() override;
};

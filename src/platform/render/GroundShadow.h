#pragma once
#include "scene/Component.h"

// A soft patch of shade on the ground under its parent (the hero, the guard): it follows the
// parent along the ground, lies flat on it, and grows smaller and fainter as the parent rises,
// so a jump's height shows in how far the figure is above its shadow. Its object carries the
// renderer that draws the patch (a plane with a soft round texture).
//
// The ground is what a ray straight down from just above the parent's feet meets first on the
// layers of `groundLayers` (a cart's top, a crate's), or the road at `groundY` when it meets
// nothing there. Where the sun's shadow map draws the shade (QualityLevel::shadowResolution),
// the patch is not drawn and no ray is cast; nor without a window (--headless).
class GroundShadow : public Component {
public:
    float groundY = 0.0f;    // height of the road, where the ray finds nothing higher
    float size = 1.0f;       // width of the patch with the parent on the ground (unscaled parent)
    float fadeHeight = 3.0f; // at this height above the ground the patch is at its faintest
    int groundLayers = 1;    // layer mask of what the patch lies on (bit n = layer n; 1: "Default")

    void lateUpdate() override;
};

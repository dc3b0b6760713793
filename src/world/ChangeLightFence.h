#pragma once
#include <memory>

#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class Material;
class MeshRenderer;

// A fence light that changes green, yellow, red, green, ... at random intervals (green, red,
// green, ... when it has no yellow material) by switching its renderer's material.
class ChangeLightFence : public Component {
public:
    std::shared_ptr<Material> lightRed;
    std::shared_ptr<Material> lightGreen;
    std::shared_ptr<Material> lightYellow;  // may be unset: the cycle then skips yellow
    Vec2 timeChange{5.0f, 10.0f};           // bounds of the random interval between changes, seconds
    bool lightRedNow = true;                // the light counts as red

    // ---- working fields ----
    bool lightYellowNow = false;  // the light counts as yellow
    Ref<MeshRenderer> myMesh;     // the renderer whose material is switched, found at start

    void start() override;
    // The next colour of the cycle; schedules the change after it.
    void UpdateNewLight();

private:
    void scheduleNext();
};

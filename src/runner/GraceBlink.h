#pragma once
#include <vector>

#include "runner/OwnComponent.h"
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class Controller;
class MeshRenderer;

// The grace after a revive, shown on the hero: while the hero component's grace runs he blinks,
// every part of him (clothing, cap, sword, gear) faded to a shadow of himself for a third of a
// second and as he is for the next, three changes a second, within the flashing limit. When the grace ends he is drawn
// as before at once. Drawing only: it changes the renderers' own tint, nothing the run reads.
// Sits on the object of the hero component (Controller).
class GraceBlink : public Component {
public:
    float faded = 0.4f;  // the tint of the faded third, times each part's own

    void lateUpdate() override;
    void onDisable() override;  // a hero put away mid-blink keeps his own colours

    // Whether the hero shows faded `seconds` into the grace: from its first moment on, every
    // other third of a second.
    static bool fadedAt(float seconds);

private:
    struct Tinted {
        Ref<MeshRenderer> renderer;
        Vec3 own;  // its tint before the grace
    };
    void begin();
    void finish();
    std::vector<Tinted> tinted_;
    bool blinking_ = false;
    OwnComponent<Controller> hero_;
};

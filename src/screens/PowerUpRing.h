#pragma once
#include <string>

#include "core/PowerUps.h"
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class Image;

// One power-up's timer ring on the HUD, with its icon in the middle. PauseMenu shows the ring
// while the power-up runs and sets its fill; this shows the icon with it and, in the power-up's
// last two seconds, blinks the whole ring (dimmed for a third of a second, bright for a third:
// three changes a second, within the flashing limit). Drawing only: nothing of the run reads it.
class PowerUpRing : public Component {
public:
    std::string powerUp;     // the tag of its power-up's row (kPowerUps)
    Ref<Image> ring;         // PauseMenu's indicator of that power-up
    Ref<Image> background;   // the indicator's background
    Ref<Image> icon;         // the power-up's picture

    static constexpr float kBlinkSeconds = 2.0f;   // the last seconds that blink
    static constexpr float kDimmedAlpha = 0.25f;   // share of its opacity a dimmed ring keeps

    void start() override;
    void lateUpdate() override;

    // Seconds the running power-up `p` has left: its duration less its timer, or for the flight,
    // whose ring drains from full, the share of its duration the ring still holds.
    static float secondsLeft(const PowerUp& p, float ringFill);
    // Whether a ring with that many seconds left shows dimmed: in the last two seconds, from
    // the first third of a second on, every other third of a second.
    static bool dimmed(float secondsLeft);

private:
    const PowerUp* row_ = nullptr;
    Vec4 ringColor_{1.0f};
    Vec4 backgroundColor_{1.0f};
    Vec4 iconColor_{1.0f};
};

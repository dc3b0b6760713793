/*
 * Shows the icon whenever its ring shows and dims ring, background and icon together near the end,
 * working in lateUpdate from the row and the opacities that start stored.
 */
#include "screens/PowerUpRing.h"

#include <cmath>
#include <stdexcept>

#include "ui/Image.h"

void PowerUpRing::start() {
    row_ = powerUpWithTag(powerUp);
    if (!row_) throw std::runtime_error("no power-up has the tag \"" + powerUp + "\"");
    ringColor_ = ring->color;
    backgroundColor_ = background->color;
    iconColor_ = icon->color;
}

float PowerUpRing::secondsLeft(const PowerUp& p, float ringFill) {
    return p.timer ? *p.duration - *p.timer : ringFill * *p.duration;
}

bool PowerUpRing::dimmed(float secondsLeft) {
    if (secondsLeft >= kBlinkSeconds || secondsLeft < 0.0f) return false;
    // With 1.5 s left, 4.5 floors to 4, even, so bright; with 1.2 s left, 3.6 floors to 3, odd, so
    // dimmed.
    return static_cast<int>(std::floor(secondsLeft * 3.0f)) % 2 == 1;
}

void PowerUpRing::lateUpdate() {
    if (!row_) return;
    // PauseMenu shows and hides the ring (and holds it while the game stands still).
    const bool shown = ring->enabled();
    icon->setEnabled(shown);
    const float alpha = shown && dimmed(secondsLeft(*row_, ring->fillAmount)) ? kDimmedAlpha : 1.0f;
    // Scaled from the stored opacity, not the current one, or the dimming would compound frame
    // after frame.
    ring->color.w = ringColor_.w * alpha;
    background->color.w = backgroundColor_.w * alpha;
    icon->color.w = iconColor_.w * alpha;
}

/*
 * Puts the shared run fields back to their starting values in two layers: resetRunFields covers
 * what must be fresh for each run, and resetRunState calls it first, then clears the menu, sound
 * and advert fields as well.
 */
#include "core/RunState.h"

#include "core/PowerUps.h"

void resetRunFields() {
    ControllerState::coinCount = 0;
    ControllerState::coinsAll = 0;
    ControllerState::isGround = false;
    ControllerState::isJump = false;
    ControllerState::guardGo = false;
    ControllerState::swiped2 = false;
    ControllerState::crouch = false;
    ControllerState::stopGame = false;
    ControllerState::die = false;
    // Each power-up off, its timer and its duration at 0.
    for (const PowerUp& p : kPowerUps) {
        *p.on = false;
        // A power-up may have no timer, but on and duration are written unchecked, so each entry
        // needs both.
        if (p.timer) *p.timer = 0;
        *p.duration = 0;
    }
    ControllerState::roundLife = 0;
    ControllerState::lifesave = false;

    GenerationState::Distance = 0;
    GenerationState::speed = 10;
    GenerationState::isStart = false;

    PauseMenuState::Pause = false;
}

void resetRunState() {
    resetRunFields();
    MainMenuState::unLock = false;
    audioMState::muted = false;
    audioMState::ismut = false;
    AdsManagerState::instance.reset();
}

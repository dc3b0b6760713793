#include "core/RunState.h"

void resetRunFields() {
    ControllerState::coinCount = 0;
    ControllerState::coinsAll = 0;
    ControllerState::isGround = false;
    ControllerState::isJump = false;
    ControllerState::guardGo = false;
    ControllerState::timer4 = 0;
    ControllerState::timer5 = 0;
    ControllerState::timer7 = 0;
    ControllerState::swiped2 = false;
    ControllerState::BotsTime = 0;
    ControllerState::x2Time = 0;
    ControllerState::MagnetTime = 0;
    ControllerState::jPuckTime = 0;
    ControllerState::crouch = false;
    ControllerState::stopGame = false;
    ControllerState::die = false;
    ControllerState::jPuck = false;
    ControllerState::botOn = false;
    ControllerState::x2On = false;
    ControllerState::magnetOn = false;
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

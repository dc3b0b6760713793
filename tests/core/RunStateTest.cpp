/*
 * Checks that resetRunState puts the shared run state back to its starting values. The fields are
 * static and outlast a test, so the test resets first, writes a different value to field after
 * field, resets again and reads them back.
 */
#include "core/RunState.h"

#include <gtest/gtest.h>

namespace {

// The later components derive from their records; the fields then read under their names.
struct Controller : ControllerState {};
// A type local to this test, distinct from the track component of the same name; both derive from
// GenerationState and so reach the same static fields.
struct Generation : GenerationState {};

TEST(RunState, FieldsStartAtTheirProgramStartValuesAndResetBackToThem) {
    resetRunState();
    EXPECT_EQ(Generation::speed, 10.0f);  // the one field that does not start at zero
    // Each value written from here on differs from its reset value, so a field the reset skipped
    // shows up below.
    Controller::coinCount = 12;
    Controller::coinsAll = 300;
    Controller::isGround = Controller::isJump = Controller::guardGo = true;
    Controller::timer4 = Controller::timer5 = Controller::timer7 = 1.5f;
    Controller::swiped2 = Controller::crouch = Controller::stopGame = Controller::die = true;
    Controller::BotsTime = Controller::x2Time = Controller::MagnetTime = Controller::jPuckTime = 9;
    Controller::jPuck = Controller::botOn = Controller::x2On = Controller::magnetOn = true;
    Controller::roundLife = 2;
    Controller::lifesave = true;
    Generation::Distance = 10500;
    Generation::speed = 14;
    Generation::isStart = true;
    PauseMenuState::Pause = MainMenuState::unLock = audioMState::muted = audioMState::ismut = true;

    resetRunState();
    EXPECT_EQ(Controller::coinCount, 0);
    EXPECT_EQ(Controller::coinsAll, 0);
    EXPECT_FALSE(Controller::isGround || Controller::isJump || Controller::guardGo);
    // A sum is enough: each timer was set to 1.5, so leftovers would give 1.5, 3 or 4.5 and cannot
    // cancel out.
    EXPECT_EQ(Controller::timer4 + Controller::timer5 + Controller::timer7, 0.0f);
    EXPECT_FALSE(Controller::swiped2 || Controller::crouch || Controller::stopGame || Controller::die);
    EXPECT_EQ(Controller::BotsTime + Controller::x2Time + Controller::MagnetTime + Controller::jPuckTime, 0.0f);
    EXPECT_FALSE(Controller::jPuck || Controller::botOn || Controller::x2On || Controller::magnetOn);
    EXPECT_EQ(Controller::roundLife, 0);
    EXPECT_FALSE(Controller::lifesave);
    EXPECT_EQ(Generation::Distance, 0.0f);
    EXPECT_EQ(Generation::speed, 10.0f);
    EXPECT_FALSE(Generation::isStart);
    EXPECT_FALSE(PauseMenuState::Pause || MainMenuState::unLock || audioMState::muted || audioMState::ismut);
    EXPECT_TRUE(AdsManagerState::instance == Ref<AdsManager>());
}

} // namespace

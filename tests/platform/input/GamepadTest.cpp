// A gamepad through SDL's own event queue: a virtual controller that SDL treats as a plugged-in
// pad, its buttons and stick set as a player's thumbs would, read back as the frame's keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "app/AppFocus.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "input/Gamepads.h"
#include "input/Input.h"

namespace {

class GamepadTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installInput(engine(), AppOptions{});
        ASSERT_TRUE(Gamepads::start());
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        engine().runFrames(2);
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        Gamepads::stop();
        EngineFixture::TearDown();
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void axis(SDL_GameControllerAxis a, int16_t v) {
        SDL_JoystickSetVirtualAxis(joystick, a, v);
        SDL_JoystickUpdate();
    }
    // The frames in which `k` was pressed, over `n` frames.
    int pressesOver(Key k, int n) {
        int presses = 0;
        for (int i = 0; i < n; ++i) {
            engine().runFrames(1);
            presses += Input::getKeyDown(k);
        }
        return presses;
    }
    int device = -1;
    SDL_Joystick* joystick = nullptr;
};

TEST_F(GamepadTest, ThePadsButtonsReadAsKeys) {
    ASSERT_EQ(Gamepads::count(), 1);
    struct Case {
        SDL_GameControllerButton button;
        Key key;
    };
    for (const Case& c : {Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft}, Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
                          Case{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp}, Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
                          Case{SDL_CONTROLLER_BUTTON_A, Key::PadA}, Case{SDL_CONTROLLER_BUTTON_B, Key::PadB},
                          Case{SDL_CONTROLLER_BUTTON_START, Key::PadStart}}) {
        SCOPED_TRACE(static_cast<int>(c.key));
        button(c.button, true);
        EXPECT_EQ(pressesOver(c.key, 5), 1);
        EXPECT_TRUE(Input::getKey(c.key));
        button(c.button, false);
        engine().runFrames(1);
        EXPECT_FALSE(Input::getKey(c.key));
    }
}

TEST_F(GamepadTest, AStickFlickPressesOnceUntilTheStickComesBack) {
    // Out past the press point, wobbling above the release point: one press. Back to the
    // middle and out again: a second one. The other way: its own key.
    std::vector<int16_t> flick = {8000, 20000, 32767, 12000, 26000, 32767};
    int presses = 0;
    for (int16_t v : flick) {
        axis(SDL_CONTROLLER_AXIS_LEFTX, v);
        presses += pressesOver(Key::StickRight, 2);
    }
    EXPECT_EQ(presses, 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    EXPECT_EQ(pressesOver(Key::StickRight, 2), 0);
    EXPECT_FALSE(Input::getKey(Key::StickRight));
    axis(SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(pressesOver(Key::StickRight, 2), 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);  // SDL's y grows downwards
    EXPECT_EQ(pressesOver(Key::StickUp, 2), 1);
    axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_EQ(pressesOver(Key::StickDown, 2), 1);
}

TEST_F(GamepadTest, PullingThePadOutLetsGoAndCountsAsLostAttention) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    engine().runFrames(2);
    ASSERT_TRUE(Input::getKey(Key::PadA));
    const uint64_t before = AppFocus::lostCount();
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
    engine().runFrames(2);
    EXPECT_EQ(Gamepads::count(), 0);
    EXPECT_EQ(AppFocus::lostCount(), before + 1);
    EXPECT_FALSE(Input::getKey(Key::PadA));
    // Plugging one in counts too.
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    joystick = SDL_JoystickOpen(device);
    engine().runFrames(2);
    EXPECT_EQ(Gamepads::count(), 1);
    EXPECT_EQ(AppFocus::lostCount(), before + 2);
}

}  // namespace

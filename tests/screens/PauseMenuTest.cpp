// The run's screens: the pause flag through the HUD's states, the counters, the indicators, the
// revive ring, the buttons' scene changes, Escape and focus loss.
#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include <SDL.h>

#include "app/AppFocus.h"
#include "core/ComfortSettings.h"
#include "input/InputSystem.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "input/InputInjector.h"
#include "prefs/PrefStore.h"
#include "screens/PauseMenu.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

using C = ControllerState;
// This button and the panel below are shown in turn: pausing hides the button and shows the panel,
// and resuming swaps them back.
constexpr const char* kPauseButton = "HUD/TopBar/PauseButton";
constexpr const char* kPausePanel = "HUD/PausePanel";

class PauseMenuTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        // The buttons' and keys' own wiring: the resume's count has its tests (ResumeCountdownTest).
        ComfortSettings::setResumeCountdown(false);
        loadHudOnly();
        frames(1);
        hud = object("HUD").getComponent<PauseMenu>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // pointer without checking it.
        ASSERT_NE(hud, nullptr);
    }
    PauseMenu* hud = nullptr;
};

TEST_F(PauseMenuTest, PauseFollowsTheRunsState) {
    struct Case {
        const char* name;
        // Puts the run into the state under test. The run's flags are static, so only the HUD
        // itself has to be passed in.
        std::function<void(PauseMenu&)> set;
        bool paused;
    };
    // Together the rows give the rule: the run is paused while the player has paused it, while a
    // revive is offered, or when he is dead and no restart was pressed. The last row sets Pause by
    // hand with none of these true, and the HUD must clear it, so the flag is worked out anew and
    // not just switched on.
    const Case cases[] = {
        {"running", [](PauseMenu&) {}, false},
        {"pause button", [](PauseMenu& p) { p.Paused(); }, true},
        {"resumed", [](PauseMenu& p) { p.Paused(); p.PausedOff(); }, false},
        {"revive offer", [](PauseMenu&) { C::lifesave = true; }, true},
        {"pause pressed during an offer, offer over", [](PauseMenu& p) { C::lifesave = true; p.Paused(); C::lifesave = false; }, true},
        {"dead", [](PauseMenu&) { C::die = true; }, true},
        {"dead, restart pressed", [](PauseMenu& p) { C::die = true; p.end = true; PauseMenu::Pause = false; }, false},
        {"revived (offer closed, not dead)", [](PauseMenu&) { C::lifesave = false; PauseMenu::Pause = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetRunState();
        // These two belong to the HUD component, which lives on through all the rows, so they are
        // cleared by hand next to the run's state.
        hud->isp = hud->end = false;
        c.set(*hud);
        frames(3);
        EXPECT_EQ(PauseMenu::Pause, c.paused);
    }
}

TEST_F(PauseMenuTest, CountersHoldWhilePausedAndTheResultsFollow) {
    EXPECT_EQ(text("HUD/TopBar/Lamps/Value").text, "0");
    C::coinCount = 7;
    // The fraction is cut off, not rounded: 12.9 shows as 12.
    GenerationState::Distance = 12.9f;
    frames(1);
    EXPECT_EQ(text("HUD/TopBar/Coins/Value").text, "7");
    EXPECT_EQ(text("HUD/TopBar/Distance/Value").text, "12");
    EXPECT_EQ(text("ResultsPanel/Shade/Box/Distance/Value").text, "12");

    // From here the coins and distance in the top bar freeze at 7 and 12, while the results panel
    // goes on to 9 and 40. The lamp count in the same bar is not frozen and moves to 2.
    hud->Paused();
    C::coinCount = 9;
    C::roundLife = 2;
    GenerationState::Distance = 40.2f;
    frames(1);
    EXPECT_EQ(text("HUD/TopBar/Coins/Value").text, "7");
    EXPECT_EQ(text("HUD/TopBar/Distance/Value").text, "12");
    EXPECT_EQ(text("ResultsPanel/Shade/Box/Coins/Value").text, "9");
    EXPECT_EQ(text("ResultsPanel/Shade/Box/Distance/Value").text, "40");
    EXPECT_EQ(text("HUD/TopBar/Lamps/Value").text, "2");
}

TEST_F(PauseMenuTest, IndicatorsShowTheElapsedShareAndTheFlightDrains) {
    // With every duration at 10, a ring's expected fill is simply its timer divided by 10.
    C::MagnetTime = C::BotsTime = C::x2Time = C::jPuckTime = 10.0f;
    C::magnetOn = C::botOn = C::x2On = C::jPuck = true;
    C::timer7 = 5.0f;   // half of the magnet's time
    C::timer4 = 2.5f;
    C::timer5 = -1.0f;  // a second magnet-like pick-up pushed the timer below zero
    frames(60);         // one second of flight
    struct Case {
        const char* fill;
        const char* bg;
        float want;
    };
    // Magnet, Boots and X2 show timer over duration: 5 / 10, 2.5 / 10 and -1 / 10, the last kept
    // negative, not clamped to 0. The carpet's ring instead starts full and loses frame time over
    // duration in each frame, so 60 frames of 1/60 s leave 0.9.
    for (const Case& c : {Case{"Magnet", "Magnet", 0.5f}, Case{"Boots", "Boots", 0.25f}, Case{"X2", "X2", -0.1f},
                          Case{"Carpet", "Carpet", 1.0f - 60 * (1.0f / 60.0f) / 10.0f}}) {
        SCOPED_TRACE(c.fill);
        const Image& fill = image(std::string("HUD/PowerUps/") + c.fill + "/Fill");
        EXPECT_TRUE(fill.enabled());
        EXPECT_TRUE(image(std::string("HUD/PowerUps/") + c.bg + "/BG").enabled());
        // The tolerance leaves room for the rounding that builds up over sixty small subtractions.
        EXPECT_NEAR(fill.fillAmount, c.want, 1e-3);
    }

    // While the game is stopped nothing moves, the draining flight included.
    const float flight = image("HUD/PowerUps/Carpet/Fill").fillAmount;
    C::stopGame = true;
    // The magnet ends while the game is stopped, and its ring must stay visible until the game
    // runs again.
    C::magnetOn = false;
    frames(30);
    EXPECT_FLOAT_EQ(image("HUD/PowerUps/Carpet/Fill").fillAmount, flight);
    EXPECT_TRUE(image("HUD/PowerUps/Magnet/Fill").enabled());

    // Ended power-ups are refilled and hidden with their backgrounds.
    C::stopGame = false;
    // The flight ends only now, the magnet ended during the stop; one running frame must tidy up
    // both rings.
    C::jPuck = false;
    frames(1);
    for (const char* name : {"Magnet", "Carpet"}) {
        SCOPED_TRACE(name);
        // Refilled as well as hidden. The flight's ring drains from its own current fill, so it
        // has to be full before the next flight.
        EXPECT_FLOAT_EQ(image(std::string("HUD/PowerUps/") + name + "/Fill").fillAmount, 1.0f);
        EXPECT_FALSE(image(std::string("HUD/PowerUps/") + name + "/Fill").enabled());
        EXPECT_FALSE(image(std::string("HUD/PowerUps/") + name + "/BG").enabled());
    }
}

TEST_F(PauseMenuTest, ReviveRingEmptiesInFourSecondsAndIsFullAgainAfterTheRevive) {
    // The same four seconds at three frame rates: 2 * fps frames are always two seconds, for
    // example 40 frames at 20 fps or 480 at 240, so the ring must drain by time and not by frame
    // count.
    for (int fps : {20, 60, 240}) {
        SCOPED_TRACE(fps);
        engine().setFixedFrameTime(1.0f / static_cast<float>(fps));
        C::lifesave = true;
        frames(2 * fps);
        EXPECT_NEAR(image("HUD/SaveButton/Ring").fillAmount, 0.5f, 1e-3);
        frames(2 * fps);
        EXPECT_NEAR(image("HUD/SaveButton/Ring").fillAmount, 0.0f, 1e-3);
        // An empty ring does not lift the pause by itself; the offer is still open here.
        EXPECT_TRUE(PauseMenu::Pause);
        C::lifesave = false;  // revived
        // One frame after the offer closes the ring is full and the pause is gone, which is also
        // the state the next frame rate starts from.
        frames(1);
        EXPECT_FLOAT_EQ(image("HUD/SaveButton/Ring").fillAmount, 1.0f);
        EXPECT_FALSE(PauseMenu::Pause);
    }
}

TEST_F(PauseMenuTest, PauseAndResumeButtonsSwapThePanelAndThePauseControl) {
    // Goes through the button in the scene, not the method, so the object swap wired to it is
    // tested along with the flag.
    press(kPauseButton);
    EXPECT_TRUE(hud->isp);
    EXPECT_TRUE(object(kPausePanel).activeSelf());
    EXPECT_FALSE(object(kPauseButton).activeSelf());
    press("HUD/PausePanel/Box/Resume");
    EXPECT_FALSE(hud->isp);
    EXPECT_FALSE(PauseMenu::Pause);
    EXPECT_FALSE(object(kPausePanel).activeSelf());
    EXPECT_TRUE(object(kPauseButton).activeSelf());
}

TEST_F(PauseMenuTest, EscapePausesAndResumes) {
    // The first press has to pause and the second to resume; the release in between makes the
    // second one a new press.
    for (bool pausedAfter : {true, false}) {
        InputInjector::keyDown(Key::Escape);
        frames(1);
        InputInjector::keyUp(Key::Escape);
        frames(1);
        EXPECT_EQ(hud->isp, pausedAfter);
        EXPECT_EQ(object(kPausePanel).activeSelf(), pausedAfter);
    }
}

TEST_F(PauseMenuTest, APadsStartPausesAndResumesAndItsBOnlyResumes) {
    // The release gets a frame of its own, so two taps of the same key in a row, as with Start
    // below, count as two presses.
    auto tap = [&](Key k) {
        InputInjector::keyDown(k);
        frames(1);
        InputInjector::keyUp(k);
        frames(1);
    };
    tap(Key::PadB);  // B rolls in a run: no pause
    EXPECT_FALSE(hud->isp);
    tap(Key::PadStart);
    EXPECT_TRUE(hud->isp);
    tap(Key::PadB);
    EXPECT_FALSE(hud->isp);
    // Two Starts in a row: the first pauses, the second resumes without any help from B.
    tap(Key::PadStart);
    tap(Key::PadStart);
    EXPECT_FALSE(hud->isp);
    EXPECT_FALSE(object(kPausePanel).activeSelf());
}

TEST_F(PauseMenuTest, FocusLossPausesLikeThePauseButtonAndFlushes) {
    struct Case {
        const char* name;
        bool offer;
    };
    for (const Case& c : {Case{"running", false}, Case{"revive offer", true}}) {
        SCOPED_TRACE(c.name);
        resetRunState();
        // The round before ended paused with the panel open. PausedOff() is called directly, not
        // through the Resume button, so the panel and the button are put back by hand.
        hud->PausedOff();
        object(kPausePanel).setActive(false);
        object(kPauseButton).setActive(true);
        C::lifesave = c.offer;
        frames(1);
        SPrefs::SetInt(SaveKeys::acoin, 123);
        // Taken after the write, so that only commits caused by the focus loss are counted.
        const auto commits = PrefStore::commitCount();
        AppFocus::notifyLost();
        frames(2);
        EXPECT_TRUE(hud->isp);
        EXPECT_TRUE(object(kPausePanel).activeSelf());
        EXPECT_FALSE(object(kPauseButton).activeSelf());
        EXPECT_GT(PrefStore::commitCount(), commits);
        // The offer ends (revived); the run stays paused until resumed.
        C::lifesave = false;
        // During the offer the run was paused for two reasons. With the offer gone, the player's
        // own pause must still hold it.
        frames(2);
        EXPECT_TRUE(PauseMenu::Pause);
        // Removes the coin value so that the second round starts without it.
        SPrefs::DeleteKey(SaveKeys::acoin.name);
    }
}

TEST_F(PauseMenuTest, TheWindowsFocusAndBackgroundEventsAndTheBackKeyReachTheRun) {
    auto* input = engine().system<InputSystem>();
    ASSERT_NE(input, nullptr);
    struct Case {
        const char* name;
        SDL_Event event;
    };
    // The braces zero the whole event, so the fields not set below hold 0 instead of leftover
    // memory.
    SDL_Event focus{}, background{}, back{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    background.type = SDL_APP_WILLENTERBACKGROUND;
    back.type = SDL_KEYDOWN;
    back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    for (const Case& c : {Case{"focus lost", focus}, Case{"to the background", background}, Case{"Android back", back}}) {
        SCOPED_TRACE(c.name);
        hud->PausedOff();
        object(kPausePanel).setActive(false);
        object(kPauseButton).setActive(true);
        frames(1);
        // Enters where the window's own events do, so the path from the SDL event to the pause is
        // covered, which the injector and the direct focus call in the other tests bypass.
        input->handleEvent(c.event);
        frames(2);
        EXPECT_TRUE(hud->isp);
        EXPECT_TRUE(object(kPausePanel).activeSelf());
        // Only the key case has a release to send. Copying the event and changing its type keeps
        // the scancode, so the key that goes up is the one that went down.
        if (c.event.type == SDL_KEYDOWN) {
            SDL_Event up = c.event;
            up.type = SDL_KEYUP;
            input->handleEvent(up);
        }
        frames(1);
    }
}

TEST_F(PauseMenuTest, FocusLossAfterDeathLeavesTheResultsAlone) {
    C::die = true;
    object(kPauseButton).setActive(false);  // the hero hides it when he dies
    frames(1);
    // The same call pauses a living run, but after a death it must neither set the pause flag nor
    // open the pause panel.
    AppFocus::notifyLost();
    frames(2);
    EXPECT_FALSE(hud->isp);
    EXPECT_FALSE(object(kPausePanel).activeSelf());
}

TEST_F(PauseMenuTest, BestDistanceAndTheNewBestMark) {
    struct Case {
        int storedBest;
        float distance;
        const char* shown;
        bool newBest;
    };
    // Whole metres are compared: 500.5 counts as 500 and does not beat a best of 500, while 501
    // does. In the first case nothing beyond 0 is stored, so 12.9 gives a new best of 12.
    for (const Case& c : {Case{0, 12.9f, "Best 12", true}, Case{500, 120.0f, "Best 500", false}, Case{500, 500.5f, "Best 500", false},
                          Case{500, 501.0f, "Best 501", true}}) {
        SCOPED_TRACE(c.shown);
        resetRunState();
        SPrefs::SetInt(SaveKeys::ihs, c.storedBest);
        // The stored best is written before the HUD loads and the distance is set only afterwards,
        // so the mark has to appear as the run goes on, not just at load.
        loadHudOnly();
        frames(1);
        GenerationState::Distance = c.distance;
        frames(1);
        EXPECT_EQ(text("ResultsPanel/Shade/Box/Best").text, c.shown);
        EXPECT_EQ(object("ResultsPanel/Shade/Box/NewBest").activeSelf(), c.newBest);
    }
}

}  // namespace

// The sound settings on the menu's settings panel: first launch, mute, relaunch, the volume
// slider, the listener while the game is stopped, and the one sound object across scenes.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "audio/AudioListener.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "screens/DailyGiftController.h"
#include "screens/audioM.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

constexpr const char* kBox = "Menu/SettingMenu/Box/";

class audioMTest : public ScreensFixture {
protected:
    // Throws instead of asserting, because gtest's ASSERT macros need a function that returns
    // void.
    audioM& openMenu() {
        loadScene("menu");
        frames(1);
        auto* a = audioM::current();
        if (!a) throw std::runtime_error("no sound settings");
        return *a;
    }
    std::string caption() { return text(std::string(kBox) + "Mute/Caption").text; }
    std::string percent() { return text(std::string(kBox) + "Percent").text; }
    Slider& slider() { return *object(std::string(kBox) + "Volume").getComponent<Slider>(); }
};

TEST_F(audioMTest, FirstLaunchStoresFullVolumeAndUnmutes) {
    ASSERT_FALSE(SPrefs::HasKey(SaveKeys::volum));
    // The listener is first put in the opposite state, so the values checked below must come from
    // the menu and not from defaults.
    AudioListener::setPause(true);
    AudioListener::setVolume(0.3f);
    openMenu();
    EXPECT_FLOAT_EQ(SPrefs::GetFloat(SaveKeys::volum), 1.0f);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::mute), 0);
    EXPECT_TRUE(SPrefs::HasKey(SaveKeys::mute));
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(audioMTest, MuteButtonPausesTheListenerAndSaysOff) {
    openMenu();
    press("Menu/mMenu/Settings");  // the controls go live
    EXPECT_EQ(caption(), "ON");
    press(std::string(kBox) + "Mute");
    // A further frame after the one in press() lets the new setting reach the listener and the
    // caption.
    frames(1);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::mute), 1);
    EXPECT_TRUE(audioMState::ismut);
    EXPECT_EQ(caption(), "OFF");
    press(std::string(kBox) + "Mute");
    frames(1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(caption(), "ON");
}

TEST_F(audioMTest, OnlyAStoredOneMutes) {
    // Any value other than 1 counts as not muted, and opening the menu writes it back as 0: a
    // stored 7 or -1 is gone after one visit.
    for (int stored : {7, -1, 0}) {
        SCOPED_TRACE(stored);
        SPrefs::SetInt(SaveKeys::mute, stored);
        openMenu();
        EXPECT_FALSE(audioMState::muted);
        EXPECT_FALSE(AudioListener::pause());
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::mute), 0) << "the applied setting is stored again";
    }
}

TEST_F(audioMTest, ARelaunchAfterMutingStartsMuted) {
    openMenu().isMute();
    frames(1);
    restart(2);  // a new process: the store and the saves stay
    resetRunState();
    std::string error;
    ASSERT_TRUE(engine().loadBuildList(error)) << error;
    // The listener's state is static and outlives the restart, so it is reset. The pause seen
    // afterwards can then only come from the stored mute.
    AudioListener::reset();
    openMenu();
    EXPECT_TRUE(audioMState::muted);
    EXPECT_TRUE(AudioListener::pause());
}

// The slider counts only between opening the panel and pressing Back. Opening it also overwrites
// the 0.5 set too early with the stored 1.0.
TEST_F(audioMTest, SliderSetsTheVolumeWhileTheControlsAreLive) {
    openMenu();
    slider().setValue(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(SPrefs::GetFloat(SaveKeys::volum), 1.0f) << "the controls are not live yet";
    press("Menu/mMenu/Settings");
    EXPECT_FLOAT_EQ(slider().value, 1.0f) << "opening the panel puts the stored volume on the slider";
    slider().setValue(0.5f);
    frames(1);
    EXPECT_EQ(percent(), "50%");
    EXPECT_FLOAT_EQ(SPrefs::GetFloat(SaveKeys::volum), 0.5f);
    frames(1);  // the listener takes the stored volume at the start of the next update
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    press(std::string(kBox) + "Back");  // controls off: the slider no longer counts
    slider().setValue(0.2f);
    frames(1);
    EXPECT_FLOAT_EQ(SPrefs::GetFloat(SaveKeys::volum), 0.5f);
}

TEST_F(audioMTest, WhileTheGameIsStoppedTheListenerStaysAsTheHeroLeftIt) {
    openMenu();
    press("Menu/mMenu/Settings");
    ControllerState::stopGame = true;
    AudioListener::setPause(true);  // the hero pauses it with the game
    // A marker text: had the settings refreshed the caption during the stop, it would read "ON"
    // again.
    text(std::string(kBox) + "Mute/Caption").text = "stale";
    frames(3);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(caption(), "stale");
    ControllerState::stopGame = false;
    // Once the game runs, one frame applies the setting again. Sound is not muted, so the hero's
    // pause is lifted.
    frames(1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(caption(), "ON");
}

// The menu after a run, on the shipped scenes: the run leaves through its pause panel or its
// results panel, and the settings panel in the menu that follows must hear, show and store.
TEST_F(audioMTest, TheMenuAfterARunHearsAndStoresTheSoundSettings) {
    for (const char* way : {"HUD/PausePanel/Box/Menu", "ResultsPanel/Shade/Box/Menu"}) {
        SCOPED_TRACE(way);
        openMenu();
        engine().loadScene("game");
        frames(30);
        ASSERT_EQ(engine().scene().name(), "game");
        if (std::string(way).starts_with("HUD")) {
            press("HUD/TopBar/PauseButton");
            frames(2);
            ASSERT_TRUE(AudioListener::pause()) << "the paused run is silent";
        } else {
            ControllerState::die = true;  // the crash pauses the run and shows the results
            PauseMenuState::Pause = true;
            frames(200);
        }
        press(way);
        frames(2);
        ASSERT_EQ(engine().scene().name(), "menu");
        EXPECT_FALSE(AudioListener::pause()) << "the menu is heard";
        press("Menu/mMenu/Settings");
        slider().setValue(0.4f);
        frames(1);
        EXPECT_EQ(percent(), "40%");
        EXPECT_FLOAT_EQ(SPrefs::GetFloat(SaveKeys::volum), 0.4f);
        frames(1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
        press(std::string(kBox) + "Mute");
        frames(1);
        EXPECT_EQ(caption(), "OFF");
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::mute), 1);
        press(std::string(kBox) + "Mute");
        frames(1);
        EXPECT_EQ(caption(), "ON") << "the sound comes back on";
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::mute), 0);
        EXPECT_FALSE(AudioListener::pause());
        press(std::string(kBox) + "Back");
        slider().setValue(1.0f);
        ControllerState::die = false;
    }
}

// The handle is drawn round its value's point; at either end half of it lies beyond the
// slider's rectangle, and a finger on that half takes the slider as on the other.
TEST_F(audioMTest, TheVolumeHandleIsTakenAtBothEnds) {
    openMenu();
    auto* gift = object("Menu/DailyGift").getComponent<DailyGiftController>();
    for (int i = 0; i < 1200 && !gift->setupDone(); ++i) frames(1);
    frames(2);
    // A first launch's gift panel lies over the menu: the player closes it.
    if (object("Menu/DailyGift/Panel").activeInHierarchy()) press("Menu/DailyGift/Panel/Box/Close");
    ASSERT_FALSE(object("Menu/DailyGift/Panel").activeInHierarchy());
    press("Menu/mMenu/Settings");
    for (float end : {0.0f, 1.0f}) {
        SCOPED_TRACE(end);
        slider().setValue(end);
        frames(1);
        const Rect r = UiRect::rectOf(object(std::string(kBox) + "Volume"));
        const float radius = r.height / 2;
        const float outer = end == 0.0f ? r.x - radius * 0.7f : r.x + r.width + radius * 0.7f;
        const float y = Input::screenSize().y - (r.y + r.height / 2);
        InputInjector::touchDown(0, {outer, y});
        frames(1);
        InputInjector::touchMove(0, {r.x + r.width * 0.5f, y});
        frames(1);
        InputInjector::touchUp(0, {r.x + r.width * 0.5f, y});
        frames(2);
        EXPECT_NEAR(slider().value, 0.5f, 0.01f) << "the handle was not taken";
        EXPECT_EQ(percent(), "50%");
    }
}

// The object created by the first menu is kept across scene changes, so the reference stays usable
// in the run.
TEST_F(audioMTest, OneSoundObjectSurvivesEverySceneChange) {
    audioM& first = openMenu();
    engine().loadScene("game");
    frames(2);
    ASSERT_EQ(engine().scene().name(), "game");
    EXPECT_EQ(audioM::current(), &first) << "the sound settings go on driving the listener in the run";
    first.isMute();
    frames(1);
    EXPECT_TRUE(AudioListener::pause());
    // isMute() toggles, so this second call takes the mute back.
    first.isMute();
    // The menu scene brings a sound object of its own, so each return could add another. After a
    // few frames exactly one root may carry the component; repeated visits would show copies
    // piling up.
    for (int visit = 0; visit < 3; ++visit) {
        engine().loadScene("menu");
        frames(3);
        int copies = 0;
        for (const auto& root : engine().scene().roots())
            if (root->getComponent<audioM>()) ++copies;
        EXPECT_EQ(copies, 1) << "visit " << visit;
    }
}

}  // namespace

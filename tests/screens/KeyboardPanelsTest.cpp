// Every panel of the shipped screens by keys alone: where the focus starts, where the arrows
// and Tab take it, what Enter presses, what a slider does with left and right, and that a
// touch hides the ring again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "app/Engine.h"
#include "core/ComfortSettings.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "input/InputInjector.h"
#include "input/KeyBindings.h"
#include "screens/PauseMenu.h"
#include "shop/CharBuy.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

namespace {

constexpr const char* kMain = "Menu/mMenu/";

class KeyboardPanelsTest : public ScreensFixture {
protected:
    UiSystem& ui() { return *engine().system<UiSystem>(); }
    void key(Key k, bool shift = false) {
        if (shift) InputInjector::keyDown(Key::Shift);
        InputInjector::keyDown(k);
        frames(1);
        InputInjector::keyUp(k);
        if (shift) InputInjector::keyUp(Key::Shift);
        frames(2);
    }
    // Where the ring is, the path without the first `prefix` characters; "(none)" when hidden.
    std::string focus(const std::string& prefix = "") {
        const Component* c = ui().focused();
        if (!c || !ui().focusShown()) return "(none)";
        const std::string p = c->object().path();
        return p.rfind(prefix, 0) == 0 ? p.substr(prefix.size()) : p;
    }
    struct Step {
        Key key;
        const char* focus;  // after the key, below the panel's path
        bool shift = false;
    };
    void walk(const std::string& panel, std::initializer_list<Step> steps) {
        for (const Step& s : steps) {
            key(s.key, s.shift);
            ASSERT_EQ(focus(panel), s.focus) << "on " << panel << " after key " << static_cast<int>(s.key);
        }
    }
};

TEST_F(KeyboardPanelsTest, TheMenuFromTheGiftToTheExitByKeys) {
    loadScene("menu");
    frames(2);
    ASSERT_TRUE(object("Menu/DailyGift/Panel").activeInHierarchy());
    EXPECT_EQ(focus(), "(none)");  // no ring before a key is used
    // The gift covers the menu: the focus stays on its buttons.
    walk("Menu/DailyGift/Panel/Box/", {{Key::Down, "Cells/Cell0/Take"}, {Key::Down, "Close"}, {Key::Up, "Cells/Cell0/Take"}});
    key(Key::Enter);
    EXPECT_EQ(text("Menu/Purse/Value").text, "100");
    walk("Menu/DailyGift/Panel/Box/", {{Key::Tab, "Close"}});
    key(Key::Space);
    EXPECT_FALSE(object("Menu/DailyGift/Panel").activeInHierarchy());
    EXPECT_EQ(focus(kMain), "Play");  // the menu's main button, without a key
    walk(kMain, {{Key::Down, "Shop"},      {Key::Left, "Missions"},      {Key::Left, "Missions"},
                 {Key::D, "Shop"},         {Key::Right, "Settings"},     {Key::Down, "Exit"},
                 {Key::A, "More"},         {Key::W, "Missions"},         {Key::Up, "Play"},
                 {Key::Up, "Daily"},       {Key::Up, "Gift"},        {Key::Tab, "Exit", true},      {Key::Tab, "Gift"},
                 {Key::Tab, "Daily"},      {Key::Tab, "Play"},           {Key::Tab, "Missions"},
                 {Key::Tab, "Shop"},       {Key::Tab, "Settings"}});
    key(Key::Enter);
    frames(2);
    ASSERT_TRUE(object("Menu/SettingMenu").activeSelf());
    auto& volume = *object("Menu/SettingMenu/Box/Volume").getComponent<Slider>();
    const float loud = volume.value;
    walk("Menu/SettingMenu/Box/", {{Key::Down, "Mute"}, {Key::Down, "Volume"}, {Key::Left, "Volume"}, {Key::Left, "Volume"}});
    EXPECT_LT(volume.value, loud);
    const float quieter = volume.value;
    key(Key::Right);
    EXPECT_GT(volume.value, quieter);
    // The swipe's sensitivity moves the same way and is kept; the rumble button turns it off.
    walk("Menu/SettingMenu/Box/", {{Key::Down, "Flashing"}, {Key::Down, "Swipe"}, {Key::Right, "Swipe"}});
    EXPECT_NEAR(SPrefs::GetFloat(SaveKeys::swipeSens), 0.6f, 1e-5f);
    walk("Menu/SettingMenu/Box/", {{Key::Down, "Controls"}, {Key::Down, "Tutorial"}, {Key::Down, "Back"},
                                   {Key::Up, "Tutorial"}, {Key::Up, "Controls"}});
    key(Key::Enter);
    frames(2);
    ASSERT_TRUE(object("Menu/ControlsMenu").activeSelf());
    // The controls: an entry, then a key. A key of another action is refused with a message.
    const std::string controls = "Menu/ControlsMenu/Box/";
    EXPECT_EQ(focus(controls), "Left");
    EXPECT_EQ(text(controls + "Left/Caption").text, "A, Left, PadLeft, StickLeft");
    key(Key::Enter);
    key(Key::D);
    EXPECT_EQ(text(controls + "Message").text, "D is already right");
    key(Key::Enter);
    key(Key::Space);
    EXPECT_EQ(text(controls + "Left/Caption").text, "Space, Left, PadLeft, StickLeft");
    EXPECT_EQ(KeyBindings::current().actionOf(Key::Space), Action::Left);
    ASSERT_FALSE(KeyBindings::file().empty());
    KeyBindings saved;
    saved.load(KeyBindings::file());
    EXPECT_EQ(saved.keys(Action::Left), KeyBindings::current().keys(Action::Left));
    walk(controls, {{Key::Down, "Right"}, {Key::Down, "Jump"}, {Key::Down, "Roll"}, {Key::Down, "Pause"},
                    {Key::Down, "Rumble"}});
    key(Key::Enter);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::rumble), 0);
    EXPECT_EQ(text(controls + "Rumble/Caption").text, "OFF");
    walk(controls, {{Key::Down, "Back"}, {Key::Left, "Defaults"}});
    key(Key::Enter);
    EXPECT_EQ(KeyBindings::current().keys(Action::Left), KeyBindings::defaults(Action::Left));
    EXPECT_EQ(text(controls + "Left/Caption").text, "A, Left, PadLeft, StickLeft");
    key(Key::Escape);  // back to the settings
    frames(2);
    ASSERT_TRUE(object("Menu/SettingMenu").activeSelf());
    EXPECT_EQ(focus("Menu/SettingMenu/Box/"), "Quality");
    walk("Menu/SettingMenu/Box/", {{Key::Down, "Mute"}, {Key::Down, "Volume"}, {Key::Down, "Flashing"}, {Key::Down, "Swipe"},
                                   {Key::Down, "Controls"}, {Key::Down, "Tutorial"}, {Key::Down, "Back"},
                                   {Key::Up, "Tutorial"}, {Key::Up, "Controls"}, {Key::Up, "Swipe"},
                                   {Key::Up, "Flashing"}, {Key::Up, "Volume"}, {Key::Up, "Mute"}, {Key::Up, "Quality"}});
    key(Key::Escape);  // Escape keeps its meaning: back to the main panel
    frames(2);
    EXPECT_TRUE(object("Menu/mMenu").activeSelf());
    EXPECT_EQ(focus(kMain), "Play");
    // The shop: its tabs, the outfit's steps and the way back.
    walk(kMain, {{Key::Down, "Shop"}});
    key(Key::Enter);
    frames(2);
    ASSERT_TRUE(object("Menu/ShopMenu").activeSelf());
    walk("Menu/ShopMenu/Box/", {{Key::Tab, "ClothesTab"}, {Key::Down, "PowerUpsTab"}, {Key::Right, "Steps/Right"},
                                {Key::Tab, "Back"}, {Key::Tab, "ClothesTab"}, {Key::Down, "PowerUpsTab"}});
    key(Key::Enter);  // the upgrades' tab: its rows' buttons come into the order
    frames(2);
    walk("Menu/ShopMenu/Box/", {{Key::Right, "UpgradesTab/Magnet/Up"}});
    key(Key::Escape);
    frames(2);
    // Again, to the outfits: steps to one that the gift's coins pay for, and its buy button.
    walk(kMain, {{Key::Down, "Shop"}});
    key(Key::Enter);
    frames(2);
    walk("Menu/ShopMenu/Box/", {{Key::Tab, "ClothesTab"}});
    key(Key::Enter);
    frames(2);
    walk("Menu/ShopMenu/Box/", {{Key::Down, "PowerUpsTab"}, {Key::Right, "Steps/Right"}});
    auto* shop = object("Shop").getComponent<CharBuy>();
    while (shop->itemNumer == 0 || !object("Menu/ShopMenu/Box/WardrobeTab/BuyButton").activeInHierarchy()) {
        ASSERT_LT(shop->itemNumer, 3);
        key(Key::Enter);
    }
    walk("Menu/ShopMenu/Box/", {{Key::Tab, "WardrobeTab/BuyButton"}});
    const std::string purse = text("Menu/Purse/Value").text;
    key(Key::Enter);
    EXPECT_NE(text("Menu/Purse/Value").text, purse);
    key(Key::Escape);
    frames(2);
    // Escape on the main panel opens the exit panel; its No closes it again.
    key(Key::Escape);
    frames(2);
    ASSERT_TRUE(object("Menu/ExitMenu").activeSelf());
    // The exit panel asks for an advert: its cover takes the focus, and Enter closes it.
    frames(10);
    if (focus() == "HouseAds/Cover/Card/Close") {
        key(Key::Enter);
        frames(10);
    }
    walk("Menu/ExitMenu/Box/", {{Key::Left, "Yes"}, {Key::Right, "No"}});
    key(Key::Enter);
    frames(2);
    EXPECT_FALSE(object("Menu/ExitMenu").activeSelf());
    // A touch hides the ring; the next key shows it where it was without moving it.
    const std::string before = focus();
    InputInjector::touchDown(0, Vec2(5, 5));
    frames(1);
    InputInjector::touchUp(0, Vec2(5, 5));
    frames(1);
    EXPECT_EQ(focus(), "(none)");
    key(Key::Down);
    EXPECT_EQ(focus(), before);
}

TEST_F(KeyboardPanelsTest, ThePauseTheReviveOfferAndTheResultsByKeys) {
    // Resumed at once: the resume's count has its tests (ResumeCountdownTest).
    ComfortSettings::setResumeCountdown(false);
    loadHudOnly();
    frames(2);
    auto* hud = object("HUD").getComponent<PauseMenu>();
    // In a run the keys steer: no ring on the pause button.
    key(Key::W);
    EXPECT_EQ(focus(), "(none)");
    key(Key::Escape);
    frames(10);
    ASSERT_TRUE(hud->isp);
    EXPECT_EQ(focus("HUD/PausePanel/Box/"), "Resume");
    walk("HUD/PausePanel/Box/", {{Key::Down, "Restart"}, {Key::Down, "Menu"}, {Key::Down, "Countdown"},
                                 {Key::Down, "Countdown"}, {Key::Tab, "Resume"}, {Key::Tab, "Countdown", true},
                                 {Key::Up, "Menu"}, {Key::Up, "Restart"}, {Key::Up, "Resume"}});
    key(Key::Enter);
    EXPECT_FALSE(hud->isp);
    EXPECT_FALSE(object("HUD/PausePanel").activeSelf());
    frames(10);
    EXPECT_EQ(focus(), "(none)");
    // A revive offer comes up on its own: the ring goes to it.
    object("HUD/SaveButton").setActive(true);
    frames(10);
    EXPECT_EQ(focus(), "HUD/SaveButton");
    object("HUD/SaveButton").setActive(false);
    object("ResultsPanel").setActive(true);
    frames(10);
    walk("ResultsPanel/Shade/Box/", {{Key::Down, "Menu"}, {Key::Up, "Restart"}});
}

}  // namespace

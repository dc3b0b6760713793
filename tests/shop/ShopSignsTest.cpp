// The shipped shop at a glance: a coin beside every price, a tick, a seal or a padlock beside
// an item in the chest, worn or locked, a locked item saying what unlocks it, and a button the
// purse cannot pay for greyed, still reached by the keys, and saying what is missing when
// pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "input/InputInjector.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "shop/CharBuy.h"
#include "shop/PriceSign.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

namespace {

constexpr const char* kBox = "Menu/ShopMenu/Box/";
constexpr const char* kCard = "Menu/ShopMenu/Box/WardrobeTab";
constexpr const char* kMagnet = "Menu/ShopMenu/Box/UpgradesTab/Magnet";

class ShopSignsTest : public GameFixture {
protected:
    SceneObject& object(const std::string& path) {
        SceneObject* o = engine().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    CharBuy& shop() { return *object("Shop").getComponent<CharBuy>(); }
    const Image& image(const std::string& path) { return *object(path).getComponent<Image>(); }
    std::string message() {
        SceneObject& m = object(std::string(kBox) + "Message");
        return m.activeSelf() ? object(std::string(kBox) + "Message/Caption").getComponent<Text>()->text : "";
    }
    // The shop open on the clothes or the power-ups, at `item`, after `save` set the keys.
    void open(const std::function<void()>& save, int item, bool upgrades) {
        loadScene("menu");
        save();
        engine().runFrames(1);
        if (SceneObject* gift = engine().find("Menu/DailyGift/Panel/Box/Close")) UiSystem::pressButton(*gift);
        engine().runFrames(1);
        engine().find("Menu")->getComponent<MainMenu>()->Shop();
        shop().Shoped();
        engine().runFrames(1);
        if (upgrades) {
            ASSERT_TRUE(UiSystem::pressButton(object(std::string(kBox) + "PowerUpsTab")));
        }
        shop().itemNumer = item;
        engine().runFrames(2);
    }
    void press(const std::string& button) {
        ASSERT_TRUE(UiSystem::pressButton(object(button))) << button << " is not pressable";
        engine().runFrames(1);
    }
};

void owned(const SaveKey<int32_t>& k) { SPrefs::SetInt(k, 1); }

void completeMissions() {
    for (const auto& k : {SaveKeys::abook, SaveKeys::avaza, SaveKeys::azmey, SaveKeys::amedal, SaveKeys::adudka})
        SPrefs::SetInt(k, 1000);
    SPrefs::SetInt(SaveKeys::Dist, 1);
}

TEST_F(ShopSignsTest, EachPlaceShowsItsStateAndAShortPurseSaysWhatIsMissing) {
    enum Sign { Coin, InTheChest, Worn, Padlock, NoSign };
    struct Case {
        const char* name;
        std::function<void()> save;
        int item;          // the wardrobe's item; 0: the magnet's upgrade row
        Sign sign;
        bool greyed;
        const char* said;  // after pressing the place's button ("": nothing said)
        bool hint = false; // "what unlocks it" shows
        bool missionsDone = false;
    };
    const auto purse = [](int coins) { return [coins] { SPrefs::SetInt(SaveKeys::acoin, coins); }; };
    const Case cases[] = {
        {"a cap, empty purse", purse(0), 7, Coin, true, "Not enough coins: 45 needed"},
        {"a cap, part of its price", purse(30), 7, Coin, true, "Not enough coins: 15 needed"},
        {"a cap, its price exactly", purse(45), 7, Coin, false, ""},
        {"a cap in the chest", [] { owned(SaveKeys::c4_pp); }, 7, InTheChest, false, ""},
        {"the cap worn", [] { owned(SaveKeys::c4_pp); SPrefs::SetInt(SaveKeys::cap, 4); }, 7, Worn, false, ""},
        {"a sword, one coin short", [] { SPrefs::SetInt(SaveKeys::acoin, 24); }, 13, Coin, true, "Not enough coins: 1 needed"},
        {"the starting clothing worn", [] {}, 1, Worn, false, ""},
        {"the starting clothing over a costume", [] { owned(SaveKeys::rd_pp); SPrefs::SetInt(SaveKeys::char_, 2); }, 1, InTheChest, false, ""},
        {"the red clothing worn", [] { owned(SaveKeys::rd_pp); SPrefs::SetInt(SaveKeys::char_, 2); }, 2, Worn, false, ""},
        {"the special costume, missions open", purse(1000), 15, Padlock, false, "", true},
        {"the special costume, missions done, short", purse(99), 15, Coin, true, "Not enough coins: 1 needed", false, true},
        {"an upgrade, one coin short", purse(749), 0, Coin, true, "Not enough coins: 1 needed"},
        {"an upgrade it pays for", [] { SPrefs::SetInt(SaveKeys::acoin, 10000); SPrefs::SetInt(SaveKeys::m_LvL, 4); }, 0, Coin, false, ""},
        {"an upgrade at the top", [] { SPrefs::SetInt(SaveKeys::acoin, 10000); SPrefs::SetInt(SaveKeys::m_LvL, 5); }, 0, NoSign, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(1);
        SPrefs::DeleteAll();
        const bool upgrade = c.item == 0;
        open([&] {
            c.save();
            // The menu decides unLock every frame from the missions.
            if (c.missionsDone) completeMissions();
        }, upgrade ? 1 : c.item, upgrade);
        const std::string place = upgrade ? kMagnet : kCard;
        const std::string signPath = upgrade ? place + "/Sign" : place + "/Price/Sign";
        const auto* sign = object(place).getComponent<PriceSign>();
        ASSERT_NE(sign, nullptr);
        const Image& shown = image(signPath);
        const std::shared_ptr<Texture> want[] = {sign->coinSprite, sign->ownedSprite, sign->wornSprite, sign->lockedSprite, nullptr};
        EXPECT_EQ(shown.enabled(), c.sign != NoSign);
        if (c.sign != NoSign) {
            EXPECT_EQ(shown.sprite, want[c.sign]);
            // Four different pictures: the state is told by its shape, not by a colour.
            EXPECT_NE(want[c.sign], nullptr);
        }
        const std::string button = upgrade ? place + "/Up" : place + "/BuyButton";
        const Image& face = image(button + "/Face");
        // Grey: its channels about equal (the buttons' own faces are green and teal).
        const bool grey = std::max({face.color.x, face.color.y, face.color.z}) - std::min({face.color.x, face.color.y, face.color.z}) < 0.1f;
        EXPECT_EQ(grey, c.greyed) << "face " << face.color.x << "," << face.color.y << "," << face.color.z;
        EXPECT_EQ(object(std::string(kCard) + "/UnlockHint").activeSelf(), c.hint);
        if (object(button).activeInHierarchy()) {
            const int coins = SPrefs::GetInt(SaveKeys::acoin);
            press(button);
            EXPECT_EQ(message(), c.said);
            if (c.greyed) { EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), coins) << "a short purse paid"; }
        } else {
            EXPECT_STREQ(c.said, "");
        }
    }
}

// The greyed button keeps the keys' focus: Tab reaches it, Enter says what is missing, and the
// line goes away after a while.
TEST_F(ShopSignsTest, AnItemThePurseCannotPayForIsReachedAndPressedByKeys) {
    open([] {}, 7, false);
    UiSystem& ui = *engine().system<UiSystem>();
    auto key = [&](Key k) {
        InputInjector::keyDown(k);
        engine().runFrames(1);
        InputInjector::keyUp(k);
        engine().runFrames(2);
    };
    for (int tabs = 0; tabs < 12 && !(ui.focused() && ui.focused()->object().path() == std::string(kCard) + "/BuyButton"); ++tabs)
        key(Key::Tab);
    ASSERT_TRUE(ui.focused());
    ASSERT_EQ(ui.focused()->object().path(), std::string(kCard) + "/BuyButton");
    key(Key::Enter);
    EXPECT_EQ(message(), "Not enough coins: 45 needed");
    engine().runSeconds(3.0);
    EXPECT_EQ(message(), "");
}

}  // namespace

// The outfit chosen in the shop on the hero of the run, in the real window: the cap on his head,
// the sword at his hip, the costume's colours; and the whole way there, from coins earned in a
// run through the shop to the next run. BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "MenuWindow.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "game/Bot.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"

namespace {

// The hero in the middle lane, seen by the chase camera: his head and his body, as fractions of
// a portrait picture.
constexpr float kHead[4] = {0.40f, 0.52f, 0.60f, 0.625f};
constexpr float kBody[4] = {0.33f, 0.615f, 0.67f, 0.885f};

bool rastaGreen(const Vec3& c) { return c.y > 90 && c.y > c.x + 40 && c.y > c.z + 40; }
bool rastaYellow(const Vec3& c) { return c.x > 170 && c.y > 140 && c.z < 60; }
bool crimson(const Vec3& c) { return c.x > 100 && c.y < 40 && c.z < 60; }
bool royalBlue(const Vec3& c) { return c.z > 110 && c.z > c.x + 60; }
bool robePurple(const Vec3& c) { return c.x > 50 && c.z > 70 && c.y < 50 && c.z > c.y + 40; }
bool steel(const Vec3& c) { return c.x > 150 && c.z > 150 && std::abs(c.x - c.z) < 30 && c.y > 140; }

template <class F>
int inHead(const MenuWindow::Shot& s, F f, float up = 0.0f) {
    return s.count(kHead[0], kHead[1] - up, kHead[2], kHead[3], f);
}
template <class F>
int inBody(const MenuWindow::Shot& s, F f, float left = 0.0f) {
    return s.count(kBody[0] - left, kBody[1], kBody[2], kBody[3], f);
}

class OutfitShotTest : public MenuWindow {
protected:
    // A run in this outfit, 1.5 s in.
    Shot runIn(int costume, int cap, int sword, const std::string& name) {
        SPrefs::SetInt(SaveKeys::char_, costume);
        SPrefs::SetInt(SaveKeys::cap, cap);
        SPrefs::SetInt(SaveKeys::mech, sword);
        loadScene("game");
        frames(90);
        return shot(name);
    }
};

TEST_F(OutfitShotTest, TheRunShowsTheCapSwordAndCostumeChosenInTheShop) {
    const Shot plain = runIn(0, 0, 0, "outfit_plain");
    const Shot dressed = runIn(2, 5, 3, "outfit_red_rasta_sword3");
    const Shot blue = runIn(3, 6, 0, "outfit_blue_guardcap");
    const Shot sultan = runIn(4, 5, 1, "outfit_sultan");

    // The rastaman cap: green and yellow on the head, none without it.
    EXPECT_EQ(inHead(plain, rastaGreen), 0);
    EXPECT_GT(inHead(dressed, rastaGreen), 300);
    EXPECT_GT(inHead(dressed, rastaYellow), 40);
    // The red clothing on arms and legs, the blue clothing on the blue hero.
    EXPECT_GT(inBody(dressed, crimson), inBody(plain, crimson) + 1500);
    EXPECT_GT(inBody(blue, royalBlue), 1500);
    EXPECT_LT(inBody(plain, royalBlue), 100);
    // No red vest over the chest of a costume that is not red.
    EXPECT_LT(inBody(blue, crimson), 100);
    // The guard's steel helmet on the hero's head.
    EXPECT_GT(inHead(blue, steel, 0.04f), 300);
    // The big steel scimitar at the hip shows beside the body.
    EXPECT_GT(inBody(dressed, steel, 0.11f), 150);
    // The special costume: the purple robe, no cap even with one stored.
    EXPECT_GT(inBody(sultan, robePurple), 1500);
    EXPECT_EQ(inHead(sultan, rastaGreen), 0);
}

// Coins earned by the bot in a run buy a cap in the shop, and the next run shows it.
TEST_F(OutfitShotTest, CoinsFromARunBuyACapThatTheNextRunShows) {
    loadScene("game");
    {
        SceneObject& bot = engine().createObject("Bot");
        bot.addComponent<Bot>();
    }
    engine().setFixedFrameTime(1.0f / 30.0f);
    for (int i = 0; i < 1800 && ControllerState::coinCount < 6; ++i) frames(1);
    ASSERT_GE(ControllerState::coinCount, 6) << "the bot picked up too few coins";
    // The player stops steering: the hero runs into the next obstacle, and the run's coins go to
    // the purse.
    engine().destroy(*engine().find("Bot"));
    for (int i = 0; i < 1800 && !ControllerState::die; ++i) frames(1);
    ASSERT_TRUE(ControllerState::die);
    const int earned = ControllerState::coinCount;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), earned);
    for (int i = 0; i < 300 && !object("ResultsPanel").activeInHierarchy(); ++i) frames(1);
    shot("flow_1_results");
    engine().setFixedFrameTime(kFrameTime);
    tap("ResultsPanel/Shade/Box/Menu");
    waitForScene("menu");
    closeGiftPanel();

    // The shop: the colored cap (item 6) costs 3.
    tap("Menu/mMenu/Shop");
    CharBuy& shop = *object("Shop").getComponent<CharBuy>();
    for (int taps = 0; taps < 6 && shop.itemNumer < 6; ++taps) tap("Menu/ShopMenu/Box/Steps/Right");
    ASSERT_EQ(shop.itemNumer, 6);
    shot("flow_2_shop_colored_cap");
    tap("Menu/ShopMenu/Box/WardrobeTab/BuyButton");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::cap), 3);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::c3_pp), 1);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), earned - 3);
    shot("flow_3_shop_bought");
    tap("Menu/ShopMenu/Box/Back");
    tap("Menu/mMenu/Play");
    waitForScene("game");
    frames(90);
    const Shot run = shot("flow_4_next_run");
    // The colored cap's rings on the hero's head: blue and yellow among them.
    EXPECT_GT(inHead(run, royalBlue, 0.03f), 40);
    EXPECT_GT(inHead(run, rastaYellow, 0.03f), 40);
}

}  // namespace

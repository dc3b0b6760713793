// The bot with a full purse in the shipped menu, sent to the shop on its first visit: it steps
// through the wardrobe and buys what it stops at, and opens the power-ups tab for the upgrades it
// picks. Over a range of seeds some sessions buy clothes and some buy upgrades; each leaves the
// store holding the item owned and worn and the upgrade levels it paid for, with exactly their
// prices gone from the purse.
#include <vector>

#include "GameFixture.h"
#include "app/AppOptions.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "prefs/PrefStore.h"
#include "screens/DailyGiftController.h"
#include "shop/CharBuy.h"

namespace {

constexpr int kPurse = 5000;
// What each next level of an upgrade costs, from level 0 up.
constexpr int kLevelPrice[] = {750, 2500, 5000, 7500, 10000};

class BotShoppingTest : public GameFixture {
protected:
    void TearDown() override {
        AppOptions::setCurrent(AppOptions{});
        GameFixture::TearDown();
    }
};

struct Item {
    const char* name;
    SaveKey<int32_t> owned;
    SaveKey<int32_t> wearKey;
    int wear;
    int price;
};

TEST_F(BotShoppingTest, WhatItBuysIsOwnedWornAndPaidFor) {
    int sessionsThatBought = 0;
    int sessionsThatUpgraded = 0;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart(seed);
        PrefStore::deleteAll();
        AppOptions options;
        options.seed = seed;  // the bot's choices come from the session's seed
        AppOptions::setCurrent(options);
        SPrefs::SetInt(SaveKeys::acoin, kPurse);
        std::string error;
        ASSERT_TRUE(engine().loadBuildList(error)) << error;
        loadScene("menu");
        const CharBuy& shop = *engine().find("Shop")->getComponent<CharBuy>();
        const std::vector<Item> items = {
            {"red clothing", SaveKeys::rd_pp, SaveKeys::char_, 2, shop.skin1},
            {"blue clothing", SaveKeys::gr_pp, SaveKeys::char_, 3, shop.skin2},
            {"cap 1", SaveKeys::c1_pp, SaveKeys::cap, 1, shop.cape1},
            {"cap 2", SaveKeys::c2_pp, SaveKeys::cap, 2, shop.cape2},
            {"cap 3", SaveKeys::c3_pp, SaveKeys::cap, 3, shop.cape3},
            {"cap 4", SaveKeys::c4_pp, SaveKeys::cap, 4, shop.cape4},
            {"cap 5", SaveKeys::c5_pp, SaveKeys::cap, 5, shop.cape5},
            {"cap 6", SaveKeys::c6_pp, SaveKeys::cap, 6, shop.cape6},
            {"cap 7", SaveKeys::c7_pp, SaveKeys::cap, 7, shop.cape7},
            {"sword 1", SaveKeys::m1_pp, SaveKeys::mech, 1, shop.metch1},
            {"sword 2", SaveKeys::m2_pp, SaveKeys::mech, 2, shop.metch2},
            {"sword 3", SaveKeys::m3_pp, SaveKeys::mech, 3, shop.metch3},
            {"sword 4", SaveKeys::m4_pp, SaveKeys::mech, 4, shop.metch4},
            {"special costume", SaveKeys::ald_pp, SaveKeys::char_, 4, shop.skinNew},
        };
        SceneObject& player = engine().createObject("Bot");
        player.setKeepOnSceneChange(true);
        player.addComponent<Bot>();
        GameBot& bot = player.addComponent<GameBot>();
        bot.shopEvery = 1;
        // It takes the day's gift, shops, comes back and presses start.
        for (int frame = 0; frame < 60 * 60 && engine().findWithTag("Player") == nullptr; ++frame) engine().tick();
        ASSERT_NE(engine().findWithTag("Player"), nullptr) << "no run began; scene " << engine().scene().name();
        EXPECT_EQ(bot.shopVisits(), 1);

        const int spent = kPurse + DailyGiftController::giftCoins(0) - SPrefs::GetInt(SaveKeys::acoin);
        int paid = 0;
        int bought = 0;
        for (const Item& item : items) {
            if (SPrefs::GetInt(item.owned) != 1) continue;
            ++bought;
            paid += item.price;
            EXPECT_EQ(SPrefs::GetInt(item.wearKey), item.wear) << item.name << " is owned but not worn";
        }
        int levels = 0;
        for (const auto& key : SaveKeys::upgradeLevels) {
            const int level = SPrefs::GetInt(key);
            ASSERT_GE(level, 0);
            ASSERT_LE(level, 5);
            levels += level;
            for (int l = 0; l < level; ++l) paid += kLevelPrice[l];
        }
        EXPECT_LE(bought, 1) << "one tap of Buy a visit";
        EXPECT_EQ(levels, bot.upgradesBought()) << "an upgrade tapped and not stored, or stored untapped";
        EXPECT_EQ(spent, paid);
        if (bought + levels > 0) ++sessionsThatBought;
        if (levels > 0) ++sessionsThatUpgraded;
    }
    EXPECT_GT(sessionsThatBought, 0) << "no session bought anything";
    EXPECT_GT(sessionsThatUpgraded, 0) << "no session bought an upgrade";
}

}  // namespace

// The wardrobe shop on the menu's shop panel, in the real window: opened from the main panel,
// stepped with its arrows, bought from with its button, in portrait and landscape.
// BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "MenuWindow.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "prefs/PrefStore.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"
#include "ui/Text.h"

namespace {

bool buyGreen(const Vec3& c) { return c.y > 110 && c.y > c.x + 50 && c.y > c.z + 50; }
bool rastaGreen(const Vec3& c) { return c.y > 90 && c.y > c.x + 40 && c.y > c.z + 40; }
bool robePurple(const Vec3& c) { return c.x > 50 && c.z > 70 && c.y < 50 && c.z > c.y + 40; }

class ShopShotTest : public MenuWindow {
protected:
    static constexpr const char* kBox = "Menu/ShopMenu/Box";
    static constexpr const char* kCard = "Menu/ShopMenu/Box/WardrobeTab";

    CharBuy& shop() { return *object("Shop").getComponent<CharBuy>(); }
    std::string text(const std::string& path) { return object(path).getComponent<Text>()->text; }
    void openShop() {
        loadScene("menu");
        closeGiftPanel();
        tap("Menu/mMenu/Shop");
    }
    void stepTo(int item) {
        for (int taps = 0; taps < 16 && shop().itemNumer != item; ++taps)
            tap(std::string(kBox) + (shop().itemNumer < item ? "/Steps/Right" : "/Steps/Left"));
        ASSERT_EQ(shop().itemNumer, item) << "the step buttons did not answer";
    }
    // Every mission done: the special costume is for sale.
    static void completeMissions() {
        for (const auto& k : {SaveKeys::abook, SaveKeys::avaza, SaveKeys::azmey, SaveKeys::amedal, SaveKeys::adudka})
            SPrefs::SetInt(k, 1000);
        SPrefs::SetInt(SaveKeys::Dist, 1);
    }
};

// A cap, a sword, a costume and the special costume, for sale and owned, portrait and landscape.
TEST_F(ShopShotTest, EachKindOfItemLooksRightForSaleAndOwnedInBothOrientations) {
    SPrefs::SetInt(SaveKeys::acoin, 60);
    openShop();
    EXPECT_TRUE(shop().shopping);
    EXPECT_TRUE(object("ShopCamera").activeSelf());
    EXPECT_FALSE(object("MainCamera").activeSelf());

    struct Row {
        const char* name;
        int item;
        const char* itemName;
    };
    const Row rows[] = {{"cap", 8, "Rastaman cap"}, {"sword", 13, "Big sword 1"}, {"costume", 2, "Red clothing"}};
    for (const char* orientation : {"portrait", "landscape"}) {
        const bool wide = std::string(orientation) == "landscape";
        resize(wide ? 960 : 540, wide ? 540 : 960);
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + ", " + orientation);
            stepTo(r.item);
            EXPECT_EQ(text(std::string(kCard) + "/ItemName"), r.itemName);
            const bool owned = wide;  // bought in portrait
            Shot s = shot(std::string("shop_") + r.name + (owned ? "_owned_" : "_for_sale_") + orientation);
            // The buy button is green at the bottom, the hero stands above it; a worn costume has
            // no button (caps and swords have "Remove").
            if (owned && r.item == 2)
                EXPECT_LT(s.count(0.2f, 0.75f, 0.8f, 1.0f, buyGreen), 50);
            else
                EXPECT_GT(s.count(0.2f, 0.75f, 0.8f, 1.0f, buyGreen), 800);
            if (r.item == 8) { EXPECT_GT(s.count(0.3f, 0.0f, 0.7f, 0.5f, rastaGreen), 300) << "the cap on the hero's head"; }
            if (!owned) {
                tap(std::string(kCard) + "/BuyButton");
                Shot bought = shot(std::string("shop_") + r.name + "_bought_" + orientation);
                EXPECT_EQ(text(std::string(kCard) + "/Price/Coast"), "Dressed");
            }
        }
    }
    // Sultan Borune, locked.
    stepTo(15);
    Shot locked = shot("shop_special_locked_landscape");
    EXPECT_EQ(text(std::string(kCard) + "/Price/Coast"), "Locked");
    EXPECT_LT(locked.count(0.2f, 0.75f, 0.8f, 1.0f, buyGreen), 50) << "no buy button while locked";
    EXPECT_GT(locked.count(0.3f, 0.1f, 0.7f, 0.8f, robePurple), 1000);
}

TEST_F(ShopShotTest, TheSpecialCostumeOnceTheMissionsAreDone) {
    completeMissions();
    SPrefs::SetInt(SaveKeys::acoin, 150);
    openShop();
    stepTo(15);
    Shot forSale = shot("shop_special_for_sale_portrait");
    EXPECT_EQ(text(std::string(kCard) + "/Price/Coast"), "100");
    EXPECT_GT(forSale.count(0.2f, 0.75f, 0.8f, 1.0f, buyGreen), 800);
    tap(std::string(kCard) + "/BuyButton");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::char_), 4);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 50);
    shot("shop_special_owned_portrait");
    resize(960, 540);
    shot("shop_special_owned_landscape");
    // Back on the main panel the street's hero wears it.
    tap(std::string(kBox) + "/Back");
    Shot menu = shot("menu_in_special_costume_landscape");
    EXPECT_FALSE(shop().shopping);
    EXPECT_TRUE(object("MainCamera").activeSelf());
    EXPECT_TRUE(object("Hero/Model2").activeSelf());
}

TEST_F(ShopShotTest, TheUpgradesTabBuysALevel) {
    SPrefs::SetInt(SaveKeys::acoin, 800);
    openShop();
    // The entry position: the hero and the hint, no card and no buy button.
    shot("shop_entry_portrait");
    EXPECT_FALSE(object(std::string(kCard) + "/Card").activeSelf());
    EXPECT_FALSE(object(std::string(kCard) + "/BuyButton").activeSelf());
    EXPECT_FALSE(object(std::string(kBox) + "/Steps/Left").activeSelf());
    tap(std::string(kBox) + "/PowerUpsTab");
    Shot before = shot("shop_upgrades_portrait");
    EXPECT_EQ(text(std::string(kBox) + "/UpgradesTab/Magnet/Caption"), "Upgrede 750");
    tap(std::string(kBox) + "/UpgradesTab/Magnet/Up");
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::m_LvL), 1);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 50);
    EXPECT_EQ(text(std::string(kBox) + "/UpgradesTab/Magnet/Caption"), "Upgrede 2 500");
    resize(960, 540);
    shot("shop_upgrades_landscape");
    tap(std::string(kBox) + "/ClothesTab");
    EXPECT_TRUE(object(kCard).activeInHierarchy());
}

}  // namespace

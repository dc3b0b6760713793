// The shop at a glance in the real window, in portrait (540 x 960) and landscape (1280 x 720):
// a coin beside the price, a button the purse cannot pay for greyed, and the line a press of it
// brings; the upgrades greyed the same way. BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <string>

#include "MenuWindow.h"
#include "core/SPrefs.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"
#include "ui/UiRect.h"

namespace {

bool coinGold(const Vec3& c) { return c.x > 180 && c.y > 120 && c.z < 110; }
bool buttonColour(const Vec3& c) { return std::max({c.x, c.y, c.z}) - std::min({c.x, c.y, c.z}) > 60; }
bool cream(const Vec3& c) { return c.x > 200 && c.y > 190 && c.z > 150; }

class ShopSignsShotTest : public MenuWindow {
protected:
    static constexpr const char* kBox = "Menu/ShopMenu/Box";
    CharBuy& shop() { return *object("Shop").getComponent<CharBuy>(); }
    // Pixels of an object's rectangle in the shot for which `test` holds.
    template <class F>
    int countIn(const Shot& s, const std::string& path, F test) {
        const Rect r = UiRect::rectOf(object(path));
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(s.height, static_cast<int>(r.y + r.height)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(s.width, static_cast<int>(r.x + r.width)); ++x)
                n += test(s.at(x, y));
        return n;
    }
};

TEST_F(ShopSignsShotTest, APriceHasItsCoinAndAShortPurseGreysTheButtonAndSaysWhatIsMissing) {
    SPrefs::SetInt(SaveKeys::acoin, 30);
    loadScene("menu");
    closeGiftPanel();
    tap("Menu/mMenu/Shop");
    const std::string card = std::string(kBox) + "/WardrobeTab";
    for (const char* orientation : {"portrait", "landscape"}) {
        SCOPED_TRACE(orientation);
        const bool wide = std::string(orientation) == "landscape";
        resize(wide ? 1280 : 540, wide ? 720 : 960);
        while (shop().itemNumer < 7) tap(std::string(kBox) + "/Steps/Right");  // the Sultan cap, 45 coins
        frames(2);
        const Shot s = shot(std::string("shop_short_purse_") + orientation);
        EXPECT_GT(countIn(s, card + "/Price/Sign", coinGold), 150) << "no coin beside the price";
        EXPECT_LT(countIn(s, card + "/BuyButton", buttonColour), 100) << "the button the purse cannot pay for is not greyed";
        tap(card + "/BuyButton");
        const Shot said = shot(std::string("shop_not_enough_coins_") + orientation);
        EXPECT_GT(countIn(said, std::string(kBox) + "/Message/Caption", cream), 150) << "nothing said";
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 30);
        frames(200);  // the line goes away
    }
    tap(std::string(kBox) + "/PowerUpsTab");
    for (const char* orientation : {"landscape", "portrait"}) {
        SCOPED_TRACE(orientation);
        const bool wide = std::string(orientation) == "landscape";
        resize(wide ? 1280 : 540, wide ? 720 : 960);
        const Shot s = shot(std::string("shop_upgrades_short_purse_") + orientation);
        EXPECT_GT(countIn(s, std::string(kBox) + "/UpgradesTab/Magnet/Sign", coinGold), 80) << "no coin beside the price";
        EXPECT_LT(countIn(s, std::string(kBox) + "/UpgradesTab/Magnet/Up", buttonColour), 60) << "the upgrade is not greyed";
    }
}

}  // namespace

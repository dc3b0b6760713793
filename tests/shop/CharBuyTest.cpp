#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "anim/Animation.h"
#include "anim/AnimationState.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "prefs/PrefStore.h"
#include "shop/CharBuy.h"
#include "ui/Scrollbar.h"

namespace {

using Names = std::vector<std::string>;

class CharBuyTest : public ShopFixture {
protected:
    CharBuy& shop() { return *object("Shop").getComponent<CharBuy>(); }
    // Opens the shop and shows the first frame.
    void openShop() {
        engine().runFrames(1);
        press("Shop", "Shoped");
        engine().runFrames(1);
    }
    // Steps to an item from where the shop stands, one frame per step as a player would.
    void stepTo(int item) {
        while (shop().itemNumer != item) {
            press("Shop", shop().itemNumer < item ? "AddRight" : "AddLeft");
            engine().runFrames(1);
        }
    }
    void buy() {
        press("Shop", "Buy");
        engine().runFrames(1);
    }
    static int get(const SaveKey<int32_t>& k) { return SPrefs::GetInt(k); }
};

TEST_F(CharBuyTest, SceneStartOpensTheChestAndTheDoorAndHidesTheSpecialCostume) {
    SPrefs::SetInt(SaveKeys::char_, 3);
    loadShop();
    shop().itemNumer = 9;
    engine().runFrames(1);
    EXPECT_EQ(shop().kostum, 3);
    EXPECT_EQ(shop().itemNumer, 0);
    EXPECT_FALSE(shown("Preview/Sultan"));
    Animation& chest = *object("Chest").getComponent<Animation>();
    Animation& door = *object("Door").getComponent<Animation>();
    EXPECT_TRUE(chest.isPlaying("Open"));
    EXPECT_FLOAT_EQ(chest.state("Open")->speed, 0.35f);
    EXPECT_TRUE(door.isPlaying("opendoor"));
    EXPECT_FLOAT_EQ(door.state("opendoor")->speed, 0.4f);
}

// What every position shows on a first launch, stepping right from the entry.
TEST_F(CharBuyTest, FirstLaunchShowsPricesTheStartingClothingDressedAndTheSpecialCostumeLocked) {
    struct Row {
        int item;
        const char* name;
        const char* button;
        const char* line;
        bool buttonShown;
    };
    const Row rows[] = {
        {0, "scene", "scene", "scene", false},
        {1, "Starting clothing", "Wear", "Dressed", false},
        {2, "Red clothing", "Buy", "5", true},
        {3, "Blue clothing", "Buy", "10", true},
        {4, "Red small cap", "Buy", "1", true},
        {5, "White prince cap", "Buy", "2", true},
        {6, "Colored cap", "Buy", "3", true},
        {7, "Sultan cap", "Buy", "45", true},
        {8, "Rastaman cap", "Buy", "25", true},
        {9, "Sultan guard cap", "Buy", "4", true},
        {10, "Sultan cap Prime", "Buy", "6", true},
        {11, "Knife", "Buy", "15", true},
        {12, "Small sword", "Buy", "2", true},
        {13, "Big sword 1", "Buy", "25", true},
        {14, "Big sword 2", "Buy", "5", true},
        {15, "Sultan Borune", "Buy", "Locked", false},  // the button keeps the caption it had
    };
    loadShop();
    openShop();
    for (const Row& r : rows) {
        SCOPED_TRACE("item " + std::to_string(r.item));
        stepTo(r.item);
        EXPECT_EQ(text("ItemName"), r.name);
        EXPECT_EQ(text("BuyBut"), r.button);
        EXPECT_EQ(text("Coast"), r.line);
        EXPECT_EQ(shown("BuyButton"), r.buttonShown);
        EXPECT_EQ(shown("ImButton"), r.item != 0);
    }
}

// The price fields set in the scene replace the built-in ones.
TEST_F(CharBuyTest, PricesFromTheSceneAreShownAndCharged) {
    loadShop();
    shop().cape1 = 30;
    SPrefs::SetInt(SaveKeys::acoin, 29);
    openShop();
    stepTo(4);
    EXPECT_EQ(text("Coast"), "30");
    buy();
    EXPECT_EQ(get(SaveKeys::c1_pp), 0);
    SPrefs::SetInt(SaveKeys::acoin, 30);
    engine().runFrames(1);
    buy();
    EXPECT_EQ(get(SaveKeys::c1_pp), 1);
    EXPECT_EQ(get(SaveKeys::acoin), 0);
}

// A purse equal to the price buys the item, wears it and empties the purse, and the purchase
// is on disk at once (one flush); one coin less changes nothing.
TEST_F(CharBuyTest, APurseEqualToThePriceBuysOneCoinShortBuysNothing) {
    struct Row {
        const char* what;
        int item;
        int price;
        SaveKey<int32_t> wearKey;
        int wear;
        SaveKey<int32_t> owned;
    };
    const Row rows[] = {
        {"red clothing", 2, 5, SaveKeys::char_, 2, SaveKeys::rd_pp},
        {"blue clothing", 3, 10, SaveKeys::char_, 3, SaveKeys::gr_pp},
        {"sultan cap", 7, 45, SaveKeys::cap, 4, SaveKeys::c4_pp},
        {"cap prime", 10, 6, SaveKeys::cap, 7, SaveKeys::c7_pp},
        {"knife", 11, 15, SaveKeys::mech, 1, SaveKeys::m1_pp},
        {"big sword 2", 14, 5, SaveKeys::mech, 4, SaveKeys::m4_pp},
        {"special costume", 15, 100, SaveKeys::char_, 4, SaveKeys::ald_pp},
    };
    for (const Row& r : rows) {
        for (int shortBy : {1, 0}) {
            SCOPED_TRACE(std::string(r.what) + (shortBy ? ", one coin short" : ", exact purse"));
            SPrefs::DeleteAll();
            SPrefs::SetInt(SaveKeys::acoin, r.price - shortBy);
            ASSERT_TRUE(PrefStore::save());
            MainMenuState::unLock = true;
            loadShop();
            openShop();
            stepTo(r.item);
            const uint64_t commits = PrefStore::commitCount();
            buy();
            if (shortBy) {
                EXPECT_EQ(get(SaveKeys::acoin), r.price - 1);
                EXPECT_FALSE(SPrefs::HasKey(r.owned));
                EXPECT_FALSE(SPrefs::HasKey(r.wearKey));
                EXPECT_EQ(PrefStore::commitCount(), commits);
            } else {
                EXPECT_EQ(get(SaveKeys::acoin), 0);
                EXPECT_EQ(get(r.owned), 1);
                EXPECT_EQ(get(r.wearKey), r.wear);
                EXPECT_EQ(PrefStore::commitCount(), commits + 1) << "the purchase is flushed at once";
                EXPECT_EQ(text("Coast"), "Dressed");
            }
        }
    }
}

TEST_F(CharBuyTest, AWornCapShowsRemoveAndTakingItOffShowsWearNextFrame) {
    SPrefs::SetInt(SaveKeys::c2_pp, 1);
    SPrefs::SetInt(SaveKeys::cap, 2);
    loadShop();
    openShop();
    stepTo(5);
    EXPECT_EQ(text("BuyBut"), "Remove");
    EXPECT_EQ(text("Coast"), "Dressed");
    EXPECT_TRUE(shown("BuyButton"));
    buy();
    EXPECT_EQ(get(SaveKeys::cap), 0);
    EXPECT_EQ(text("BuyBut"), "Wear");
    EXPECT_EQ(text("Coast"), "In the chest");
    buy();  // and on again
    EXPECT_EQ(get(SaveKeys::cap), 2);
    EXPECT_EQ(text("BuyBut"), "Remove");
    // Wearing another owned sword replaces the worn one.
    SPrefs::SetInt(SaveKeys::m1_pp, 1);
    SPrefs::SetInt(SaveKeys::m3_pp, 1);
    SPrefs::SetInt(SaveKeys::mech, 1);
    stepTo(13);
    EXPECT_EQ(text("BuyBut"), "Wear");
    buy();
    EXPECT_EQ(get(SaveKeys::mech), 3);
}

TEST_F(CharBuyTest, AWornCostumeHasNoButtonAndIsTakenOffOnlyByWearingAnother) {
    SPrefs::SetInt(SaveKeys::rd_pp, 1);
    SPrefs::SetInt(SaveKeys::gr_pp, 1);
    SPrefs::SetInt(SaveKeys::char_, 2);
    loadShop();
    openShop();
    stepTo(2);
    EXPECT_EQ(text("Coast"), "Dressed");
    EXPECT_FALSE(shown("BuyButton"));
    stepTo(3);
    EXPECT_EQ(text("BuyBut"), "Wear");
    EXPECT_EQ(text("Coast"), "In the chest");
    EXPECT_TRUE(shown("BuyButton"));
    buy();
    EXPECT_EQ(get(SaveKeys::char_), 3);
    EXPECT_EQ(text("Coast"), "Dressed");
    stepTo(2);
    EXPECT_EQ(text("Coast"), "In the chest");
}

// "char" 0 and 1 both mean the starting clothing; only the other costumes let item 1 be worn.
TEST_F(CharBuyTest, StartingClothingIsDressedForCharZeroAndOneAndWearableOverTheOthers) {
    struct Row {
        int worn;
        bool dressed;
    };
    for (const Row r : {Row{0, true}, Row{1, true}, Row{2, false}, Row{3, false}, Row{4, false}, Row{7, true}}) {
        SCOPED_TRACE("char " + std::to_string(r.worn));
        SPrefs::SetInt(SaveKeys::char_, r.worn);
        loadShop();
        openShop();
        stepTo(1);
        EXPECT_EQ(text("Coast"), r.dressed ? "Dressed" : "In the chest");
        EXPECT_EQ(text("BuyBut"), "Wear");
        EXPECT_EQ(shown("BuyButton"), !r.dressed);
        EXPECT_EQ(textureOf("Preview/Body"), start);
        buy();
        EXPECT_EQ(get(SaveKeys::char_), 1);
    }
}

TEST_F(CharBuyTest, TheSpecialCostumeIsLockedWhileTheMissionsAreOpenEvenWhenOwned) {
    SPrefs::SetInt(SaveKeys::ald_pp, 1);
    SPrefs::SetInt(SaveKeys::acoin, 500);
    loadShop();
    openShop();
    stepTo(15);
    EXPECT_EQ(text("Coast"), "Locked");
    EXPECT_FALSE(shown("BuyButton"));
    EXPECT_TRUE(shown("Preview/Sultan"));
    EXPECT_FALSE(shown("Preview/Body"));
    EXPECT_EQ(shownParts("Preview/Swords"), Names{"Sword4"});
    EXPECT_EQ(shownParts("Preview/Caps"), Names{});
    MainMenuState::unLock = true;
    engine().runFrames(1);
    EXPECT_EQ(text("BuyBut"), "Wear");
    EXPECT_EQ(text("Coast"), "In the chest");
    EXPECT_TRUE(shown("BuyButton"));
    buy();
    EXPECT_EQ(get(SaveKeys::char_), 4);
    EXPECT_EQ(get(SaveKeys::acoin), 500) << "owned: worn for free";
    EXPECT_EQ(text("Coast"), "Dressed");
    EXPECT_FALSE(shown("BuyButton"));
}

// The step buttons hide at the ends, so the position stays within 0 to 15.
TEST_F(CharBuyTest, StepButtonsHideAtTheEndsOfTheRange) {
    loadShop();
    openShop();
    struct Row {
        int item;
        bool left, right;
    };
    for (const Row r : {Row{0, false, true}, Row{1, false, true}, Row{2, true, true}, Row{13, true, true},
                        Row{14, true, true}, Row{15, true, false}, Row{14, true, true}, Row{2, true, true},
                        Row{1, false, true}}) {
        SCOPED_TRACE("item " + std::to_string(r.item));
        if (r.item == 14 && shop().itemNumer == 13) object("Right").setActive(false);  // item 14 shows it again
        stepTo(r.item);
        EXPECT_EQ(shown("Left"), r.left);
        EXPECT_EQ(shown("Right"), r.right);
    }
}

// Away from a costume the model gets the worn costume back one frame late, because the check
// runs before the item's own step.
TEST_F(CharBuyTest, ThePreviewGetsTheWornTextureBackOneFrameAfterLeavingACostume) {
    SPrefs::SetInt(SaveKeys::char_, 3);
    loadShop();
    openShop();
    stepTo(2);
    EXPECT_EQ(textureOf("Preview/Body"), red);
    EXPECT_TRUE(shop().show);
    press("Shop", "AddRight");
    press("Shop", "AddRight");
    engine().runFrames(1);  // item 4
    EXPECT_EQ(textureOf("Preview/Body"), red);
    EXPECT_FALSE(shop().show);
    engine().runFrames(1);
    EXPECT_EQ(textureOf("Preview/Body"), blue);
}

TEST_F(CharBuyTest, CapsAndSwordsInThePreviewAsTheViewSteps) {
    loadShop();
    openShop();
    stepTo(6);
    EXPECT_EQ(shownParts("Preview/Caps"), Names{"Cap3"});
    stepTo(12);  // item 11 hid the caps; items 12 to 14 leave them
    EXPECT_EQ(shownParts("Preview/Caps"), Names{});
    EXPECT_EQ(shownParts("Preview/Swords"), Names{"Sword2"});
    stepTo(10);  // back to a cap: the sword shown last stays
    EXPECT_EQ(shownParts("Preview/Caps"), Names{"Cap7"});
    EXPECT_EQ(shownParts("Preview/Swords"), Names{"Sword1"});
    stepTo(11);
    EXPECT_EQ(shownParts("Preview/Caps"), Names{});
    object("Preview/Caps/Cap2").setActive(true);
    stepTo(13);
    EXPECT_EQ(shownParts("Preview/Caps"), Names{"Cap2"});
    stepTo(3);
    EXPECT_EQ(shownParts("Preview/Caps"), Names{});
    EXPECT_EQ(shownParts("Preview/Swords"), Names{"Sword1"}) << "the last sword passed on the way stays";
}

// While the shop is closed the model wears the saved outfit; the position is kept for the next
// visit.
TEST_F(CharBuyTest, ClosedShopShowsTheWornOutfit) {
    struct Row {
        int costume, cap, sword;
        bool special;
        const char* texture;
        Names caps, swords;
    };
    const Row rows[] = {
        {0, 0, 0, false, "start", {}, {}},
        {1, 7, 4, false, "start", {"Cap7"}, {"Sword4"}},
        {2, 1, 1, false, "red", {"Cap1"}, {"Sword1"}},
        {3, 8, 5, false, "blue", {}, {}},
        {4, 3, 1, true, "", {}, {"Sword4"}},
    };
    loadShop();
    openShop();
    stepTo(12);  // shows sword 2
    press("Shop", "BackedGo");
    for (const Row& r : rows) {
        SCOPED_TRACE("char " + std::to_string(r.costume) + " cap " + std::to_string(r.cap) + " mech " +
                     std::to_string(r.sword));
        SPrefs::SetInt(SaveKeys::char_, r.costume);
        SPrefs::SetInt(SaveKeys::cap, r.cap);
        SPrefs::SetInt(SaveKeys::mech, r.sword);
        engine().runFrames(1);
        EXPECT_EQ(shown("Preview/Sultan"), r.special);
        EXPECT_EQ(shown("Preview/Body"), !r.special);
        if (!r.special) {
            const std::string t = r.texture;
            EXPECT_EQ(textureOf("Preview/Body"), t == "red" ? red : t == "blue" ? blue : start);
        }
        EXPECT_EQ(shownParts("Preview/Caps"), r.caps);
        EXPECT_EQ(shownParts("Preview/Swords"), r.swords);
    }
    // With the special costume worn the other swords keep their state.
    object("Preview/Swords/Sword2").setActive(true);
    engine().runFrames(1);
    EXPECT_EQ(shownParts("Preview/Swords"), (Names{"Sword2", "Sword4"}));
    EXPECT_EQ(shop().itemNumer, 12);
    press("Shop", "Shoped");
    engine().runFrames(1);
    EXPECT_EQ(text("ItemName"), "Small sword");
}

// A purse entry that no longer reads is an empty purse: nothing can be bought, and the entry is
// left as it is rather than overwritten with a price taken from nothing.
TEST_F(CharBuyTest, ADamagedPurseBuysNothingAndStaysAsItWas) {
    SPrefs::SetString(SaveKeys::acoin.name, "lots");
    loadShop();
    openShop();
    for (int item : {2, 4, 11}) {
        stepTo(item);
        buy();
    }
    press("Shop", "MagnetUp");
    engine().runFrames(1);
    EXPECT_EQ(SPrefs::GetString(SaveKeys::acoin.name), "lots");
    for (const auto& k : {SaveKeys::rd_pp, SaveKeys::c1_pp, SaveKeys::m1_pp, SaveKeys::m_LvL, SaveKeys::char_, SaveKeys::cap,
                          SaveKeys::mech})
        EXPECT_FALSE(SPrefs::HasKey(k)) << k.name;
}

// ---- the upgrade panel ----

class UpgradeTest : public CharBuyTest {};

TEST_F(UpgradeTest, TheLadderShowsEachLevelsBarAndCaption) {
    struct Row {
        int level;  // -1: key absent
        float bar;
        const char* caption;
    };
    const Row rows[] = {{-1, 0.0f, "Upgrede 750"}, {1, 0.2f, "Upgrede 2 500"}, {2, 0.4f, "Upgrede 5 000"},
                        {3, 0.6f, "Upgrede 7 500"}, {4, 0.8f, "Upgrede 10 000"}, {5, 1.0f, "Perfect!"}};
    loadShop();
    for (const Row& r : rows) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        if (r.level < 0)
            SPrefs::DeleteKey(SaveKeys::k_LvL.name);
        else
            SPrefs::SetInt(SaveKeys::k_LvL, r.level);
        engine().runFrames(1);  // the panel refreshes with the shop closed too
        EXPECT_FLOAT_EQ(object("KoverBar").getComponent<Scrollbar>()->size, r.bar);
        EXPECT_EQ(text("KoverCaption"), r.caption);
        EXPECT_EQ(shop().kovLevel, std::max(r.level, 0));
    }
    // Without a purchase all four read the first rung.
    for (const char* caption : {"MagnetCaption", "BotCaption", "DoubleCaption"}) EXPECT_EQ(text(caption), "Upgrede 750");
}

// Each rung costs its exact price; one coin short buys nothing; the top level buys nothing.
TEST_F(UpgradeTest, EachLevelCostsItsPriceAndTheTopLevelBuysNothing) {
    struct Row {
        const char* op;
        SaveKey<int32_t> key;
        int level;
        int price;
    };
    const Row rows[] = {{"MagnetUp", SaveKeys::m_LvL, 0, 750},     {"KoverUp", SaveKeys::k_LvL, 1, 2500},
                        {"BotUp", SaveKeys::b_LvL, 2, 5000},       {"DoubleUp", SaveKeys::d_LvL, 3, 7500},
                        {"MagnetUp", SaveKeys::m_LvL, 4, 10000}};
    loadShop();
    for (const Row& r : rows) {
        for (int shortBy : {1, 0}) {
            SCOPED_TRACE(std::string(r.op) + " from " + std::to_string(r.level) + (shortBy ? ", one coin short" : ""));
            SPrefs::DeleteAll();
            if (r.level > 0) SPrefs::SetInt(r.key, r.level);
            SPrefs::SetInt(SaveKeys::acoin, r.price - shortBy);
            openShop();
            const uint64_t commits = PrefStore::commitCount();
            press("Shop", r.op);
            engine().runFrames(1);
            if (shortBy) {
                EXPECT_EQ(SPrefs::HasKey(r.key), r.level > 0);
                EXPECT_EQ(get(SaveKeys::acoin), r.price - 1);
                EXPECT_EQ(PrefStore::commitCount(), commits);
            } else {
                EXPECT_EQ(get(r.key), r.level + 1);
                EXPECT_EQ(get(SaveKeys::acoin), 0);
                EXPECT_EQ(PrefStore::commitCount(), commits + 1) << "the upgrade is flushed at once";
            }
        }
    }
    // Level 5: "Perfect!", a full bar, and the button does nothing.
    EXPECT_EQ(text("MagnetCaption"), "Perfect!");
    EXPECT_FLOAT_EQ(object("MagnetBar").getComponent<Scrollbar>()->size, 1.0f);
    SPrefs::SetInt(SaveKeys::acoin, 1000000);
    engine().runFrames(1);
    press("Shop", "MagnetUp");
    engine().runFrames(1);
    EXPECT_EQ(get(SaveKeys::m_LvL), 5);
    EXPECT_EQ(get(SaveKeys::acoin), 1000000);
}

TEST_F(UpgradeTest, ABuyPaysWithThePurseTheShopLastRead) {
    SPrefs::SetInt(SaveKeys::acoin, 750);
    loadShop();
    engine().runFrames(1);  // the shop is closed: its purse field has not been read
    press("Shop", "MagnetUp");
    engine().runFrames(1);
    EXPECT_FALSE(SPrefs::HasKey(SaveKeys::m_LvL));
    press("Shop", "Shoped");
    engine().runFrames(1);
    press("Shop", "MagnetUp");
    engine().runFrames(1);
    EXPECT_EQ(get(SaveKeys::m_LvL), 1);
    EXPECT_EQ(get(SaveKeys::acoin), 0);
    EXPECT_EQ(text("MagnetCaption"), "Upgrede 2 500");
    EXPECT_FLOAT_EQ(object("MagnetBar").getComponent<Scrollbar>()->size, 0.2f);
}

// A level key that is there but does not read leaves the bar and caption as the scene set them;
// the next purchase is the first rung again.
TEST_F(UpgradeTest, AnUnreadableLevelKeyLeavesThePanelAloneAndCostsTheFirstRung) {
    SPrefs::SetString(SaveKeys::b_LvL.name, "three");
    SPrefs::SetInt(SaveKeys::acoin, 800);
    loadShop();
    openShop();
    EXPECT_EQ(text("BotCaption"), "scene");
    EXPECT_FLOAT_EQ(object("BotBar").getComponent<Scrollbar>()->size, 0.5f);
    EXPECT_EQ(shop().botLevel, 0);
    press("Shop", "BotUp");
    engine().runFrames(1);
    EXPECT_EQ(get(SaveKeys::b_LvL), 1);
    EXPECT_EQ(get(SaveKeys::acoin), 50);
    EXPECT_EQ(text("BotCaption"), "Upgrede 2 500");
}

}  // namespace

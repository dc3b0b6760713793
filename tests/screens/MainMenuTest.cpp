// The main menu as it ships: first launch, missions, quality, panels, the store page, Escape.
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "app/AppFocus.h"
#include "app/UrlOpener.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "input/InputInjector.h"
#include "prefs/PrefStore.h"
#include "render/QualitySettings.h"
#include "screens/MainMenu.h"
#include "screens/StorePage.h"
#include "ui/Text.h"

namespace {

// Ends in a slash because mission() appends the bare row name: "Books" becomes
// "Menu/MissionMenu/Box/Books/Value".
constexpr const char* kMissions = "Menu/MissionMenu/Box/";

// The quality level is process-wide state, so it is reset on both sides of each test. Otherwise a
// level left by the cycling test would break the first-launch test, which expects level 1 with
// nothing stored.
class MainMenuTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        QualitySettings::reset();
    }
    void TearDown() override {
        QualitySettings::reset();
        ScreensFixture::TearDown();
    }
    // Loads the scene anew and runs one frame, so a test that changes the store calls this again
    // to see the effect. A missing component throws instead of using ASSERT, which gtest allows
    // only in functions returning void.
    MainMenu& openMenu() {
        loadScene("menu");
        frames(1);
        auto* m = object("Menu").getComponent<MainMenu>();
        if (!m) throw std::runtime_error("no MainMenu");
        return *m;
    }
    std::string mission(const char* row) { return text(std::string(kMissions) + row + "/Value").text; }
    // Lists the active panels in the fixed order of the array. Comparing the result with a
    // one-element vector therefore checks two things at once: that panel is shown and the other
    // four are hidden.
    std::vector<std::string> shownPanels() {
        std::vector<std::string> out;
        for (const char* p : {"mMenu", "SettingMenu", "MissionMenu", "ShopMenu", "ExitMenu"})
            if (object(std::string("Menu/") + p).activeSelf()) out.push_back(p);
        return out;
    }
    // The key is released and given frames of its own, so that calling this several times in a row
    // counts as separate presses.
    void escape() {
        InputInjector::keyDown(Key::Escape);
        frames(1);
        InputInjector::keyUp(Key::Escape);
        frames(2);
    }
};

TEST_F(MainMenuTest, FirstLaunch) {
    openMenu();
    EXPECT_EQ(mission("Distance"), "none");
    EXPECT_EQ(mission("Books"), "0 / 100");
    EXPECT_EQ(mission("Vases"), "0 / 75");
    EXPECT_EQ(mission("Snakes"), "0 / 30");
    EXPECT_EQ(mission("Medals"), "0 / 500");
    EXPECT_EQ(mission("Flutes"), "0 / 80");
    // "Simple" is the caption of level 1, the level the next assertion expects from the renderer.
    EXPECT_EQ(text("Menu/SettingMenu/Box/Quality/Caption").text, "Simple");
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    EXPECT_FALSE(SPrefs::HasKey(SaveKeys::UQuality));  // nothing stored
    EXPECT_EQ(text("Menu/Purse/Value").text, "0");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"mMenu"});
    EXPECT_FALSE(MainMenuState::unLock);
}

// The cases walk up to each target: 99 of 100 still shows a count, 100 shows completion. Snakes
// use 31 against a target of 30, so going past the target must count as done too, not just hitting
// it. The completion word is compared exactly as the screen spells it.
TEST_F(MainMenuTest, CountersBelowAndAtTheirTargets) {
    struct Case {
        SaveKey<int32_t> key;
        int count;
        const char* row;
        const char* shown;
    };
    const Case cases[] = {
        {SaveKeys::abook, 99, "Books", "99 / 100"}, {SaveKeys::abook, 100, "Books", "compleit"},
        {SaveKeys::avaza, 74, "Vases", "74 / 75"},   {SaveKeys::avaza, 75, "Vases", "compleit"},
        {SaveKeys::azmey, 31, "Snakes", "compleit"}, {SaveKeys::amedal, 499, "Medals", "499 / 500"},
        {SaveKeys::adudka, 80, "Flutes", "compleit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.count));
        SPrefs::SetInt(c.key, c.count);
        // Reopened after every write, so the row comes from a menu that started with this count in
        // the store.
        openMenu();
        EXPECT_EQ(mission(c.row), c.shown);
    }
}

TEST_F(MainMenuTest, DistanceMissionCompletesAtTenThousandMetres) {
    struct Case {
        float distance;
        const char* shown;
        bool stored;
    };
    // The order matters. 9999.9 falls just short and stores nothing, 10000 completes and stores,
    // and the last case has a distance of 0, so its completion can come only from what the second
    // case stored.
    for (const Case& c : {Case{9999.9f, "none", false}, Case{10000.0f, "compleit", true}, Case{0.0f, "compleit", true}}) {
        SCOPED_TRACE(c.distance);
        GenerationState::Distance = c.distance;
        const MainMenu& menu = openMenu();
        EXPECT_EQ(mission("Distance"), c.shown);
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::Dist) == 1, c.stored);
        // In these cases the field is 1 once the mission is done and 2 while it is open; it is not
        // a 0 or 1 flag.
        EXPECT_EQ(menu.dComplited, c.stored ? 1 : 2);
    }
    // The completion was flushed: a new store on the same folder still has it.
    PrefStore::close();
    PrefStore::open(saves.path());
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::Dist), 1);
}

TEST_F(MainMenuTest, UnlockNeedsEveryMission) {
    // Runs parallel to the targets below: the same index gives a counter and the count that
    // completes it.
    const SaveKey<int32_t> keys[5] = {SaveKeys::abook, SaveKeys::avaza, SaveKeys::azmey, SaveKeys::amedal, SaveKeys::adudka};
    const int targets[5] = {100, 75, 30, 500, 80};
    // All five counters stand exactly at their targets while the distance key is still unset, so
    // only that mission can hold the unlock back.
    for (int i = 0; i < 5; ++i) SPrefs::SetInt(keys[i], targets[i]);
    openMenu();
    EXPECT_FALSE(MainMenuState::unLock) << "the distance mission is still open";
    SPrefs::SetInt(SaveKeys::Dist, 1);
    openMenu();
    EXPECT_TRUE(MainMenuState::unLock);
    // Each round leaves one counter a single step short and writes the other four at target, which
    // also repairs the one lowered in the round before. With index 2 the values are 100, 75, 29,
    // 500 and 80. The distance key stays 1 from above.
    for (int short_ = 0; short_ < 5; ++short_) {
        SCOPED_TRACE(keys[short_].name);
        for (int i = 0; i < 5; ++i) SPrefs::SetInt(keys[i], targets[i] - (i == short_ ? 1 : 0));
        openMenu();
        // The flag was true before the first round, so opening the menu has to clear it again, not
        // only set it.
        EXPECT_FALSE(MainMenuState::unLock);
    }
}

TEST_F(MainMenuTest, QualityButtonCyclesAndStores) {
    MainMenu& menu = openMenu();
    const char* names[] = {"Normal", "Good", "Beautiful", "Fantastic", "Fast", "Simple"};
    for (int i = 0; i < 6; ++i) {
        menu.QualityButton();
        // The menu starts at level 1, so the first press gives 2. The level wraps after 5: i = 3
        // gives 5, i = 4 gives 0 ("Fast"), and i = 5 returns to 1 ("Simple").
        const int want = (2 + i) % 6;
        EXPECT_EQ(text("Menu/SettingMenu/Box/Quality/Caption").text, names[i]);
        EXPECT_EQ(QualitySettings::qualityLevel(), want);
        // Every press stores its level at once, without leaving the panel.
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::UQuality), want);
    }
    // A stored level is applied at the next visit.
    SPrefs::SetInt(SaveKeys::UQuality, 4);
    // The loop ended on level 1, so a 4 after this load can come only from the store.
    openMenu();
    EXPECT_EQ(text("Menu/SettingMenu/Box/Quality/Caption").text, "Beautiful");
    EXPECT_EQ(QualitySettings::qualityLevel(), 4);
}

// Levels run from 0 to 5. A stored 9 stays 9 in the menu and has no caption, so the text placed in
// the scene remains, while the renderer settles on 5.
TEST_F(MainMenuTest, StoredQualityOutsideTheTableKeepsTheSceneCaption) {
    SPrefs::SetInt(SaveKeys::UQuality, 9);
    MainMenu& menu = openMenu();
    EXPECT_EQ(menu.qlevel, 9);
    EXPECT_EQ(text("Menu/SettingMenu/Box/Quality/Caption").text, "Quality");
    EXPECT_EQ(QualitySettings::qualityLevel(), 5);  // the renderer's nearest level
    // From outside the table the button does not wrap or step: the menu's level, the stored value
    // and the caption all stay as they were.
    menu.QualityButton();
    EXPECT_EQ(menu.qlevel, 9);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::UQuality), 9);
    EXPECT_EQ(text("Menu/SettingMenu/Box/Quality/Caption").text, "Quality");
}

TEST_F(MainMenuTest, ButtonsShowOnePanelAtATime) {
    openMenu();
    struct Case {
        const char* button;
        const char* shown;
    };
    // The rows depend on their order: each button that opens a panel is followed by the one that
    // leads back, so every press happens on the panel then showing.
    const Case cases[] = {
        {"Menu/mMenu/Settings", "SettingMenu"}, {"Menu/SettingMenu/Box/Back", "mMenu"},
        {"Menu/mMenu/Missions", "MissionMenu"}, {"Menu/MissionMenu/Box/Back", "mMenu"},
        {"Menu/mMenu/Shop", "ShopMenu"},        {"Menu/ShopMenu/Box/Back", "mMenu"},
        {"Menu/mMenu/Exit", "ExitMenu"},        {"Menu/ExitMenu/Box/No", "mMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(c.button);
        frames(1);
        EXPECT_EQ(shownPanels(), std::vector<std::string>{c.shown});
    }
}

TEST_F(MainMenuTest, BackFlushesTheStore) {
    MainMenu& menu = openMenu();
    SPrefs::SetInt(SaveKeys::acoin, 40);
    // Counted after the write, so the difference covers GoBack() alone, which must commit exactly
    // once.
    const auto commits = PrefStore::commitCount();
    menu.GoBack();
    EXPECT_EQ(PrefStore::commitCount(), commits + 1);
}

TEST_F(MainMenuTest, EscapeClosesThePopupThenGoesBackThenOpensTheExitPanel) {
    MainMenu& menu = openMenu();
    // The rest of the test counts presses. Without the gift popup the first Escape would already
    // open the exit panel, so there is no point in going on.
    ASSERT_TRUE(object("Menu/DailyGift/Panel").activeSelf()) << "a first launch has a gift waiting";
    escape();
    EXPECT_FALSE(object("Menu/DailyGift/Panel").activeSelf());
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"mMenu"});
    // Leaves the main panel so that the next Escape has something to go back from. If mMenu were
    // still in front, that press would open ExitMenu, as the one after it does.
    menu.Miss();
    frames(1);
    escape();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"mMenu"});
    escape();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"ExitMenu"});
    escape();
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"mMenu"});
}

TEST_F(MainMenuTest, FocusLossFlushesTheStore) {
    openMenu();
    SPrefs::SetInt(SaveKeys::acoin, 41);
    const auto commits = PrefStore::commitCount();
    // Losing focus must commit the pending coin count once and, unlike Escape, leave the shown
    // panel alone.
    AppFocus::notifyLost();
    frames(1);
    EXPECT_EQ(PrefStore::commitCount(), commits + 1);
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"mMenu"});
}

TEST_F(MainMenuTest, PurseFollowsTheStoreEveryFrame) {
    openMenu();
    // Written after the menu has opened and without reopening it, so the purse must read the store
    // again in the next frame. A negative amount is shown as it is, not raised to 0.
    SPrefs::SetInt(SaveKeys::acoin, -5);
    frames(1);
    EXPECT_EQ(text("Menu/Purse/Value").text, "-5");
}

TEST_F(MainMenuTest, MoreOpensTheStoreSearchPage) {
    std::vector<std::string> opened;
    // Records the address in place of opening a browser; returning true reports success to the
    // caller.
    UrlOpener::setOpener([&](const std::string& url, std::string&) {
        opened.push_back(url);
        return true;
    });
    MainMenu& menu = openMenu();
    menu.More();
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/search?q=vemarest&hl");
}

// Needs no scene or store, hence the plain TEST. An accepted host yields the full search address;
// a refused one yields an empty optional and a reason in the second argument.
TEST(StorePageTest, OnlyASchemeAndAHostMakeAnAddress) {
    struct Case {
        const char* host;
        const char* url;  // null: refused
    };
    // A single trailing slash is accepted and not doubled, as the localhost row shows. Any other
    // path, a query, white space or a scheme other than http and https is refused.
    const Case cases[] = {
        {"https://store.example", "https://store.example/store/search?q=vemarest&hl"},
        {"http://localhost:8080/", "http://localhost:8080/store/search?q=vemarest&hl"},
        {"store.example", nullptr},
        {"https://", nullptr},
        {"https://store.example/path", nullptr},
        {"https://store.example?q=x", nullptr},
        {"https://store example", nullptr},
        {"https://store.example\n--flag", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        // A host name's rules: labels of 1 to 63, 253 in all, one port of 1 to 65535.
        {"https://a:b:c:d", nullptr},
        {"https://store.example:0", nullptr},
        {"https://store.example:65536", nullptr},
        {"https://store.example:", nullptr},
        {"https://store..example", nullptr},
        {"https://-store.example", nullptr},
        {"https://store-.example", nullptr},
        {"https://.store.example", nullptr},
        {"https://store.example:443", "https://store.example:443/store/search?q=vemarest&hl"},
        {"https://my-store.example.com", "https://my-store.example.com/store/search?q=vemarest&hl"},
    };
    // 64 characters is one more than a label may have.
    const std::string longLabel = "https://" + std::string(64, 'a') + ".example";
    // About a million characters (1 << 20), far beyond both the label limit and the whole name's
    // limit.
    const std::string longName = "https://" + std::string(1 << 20, 'a');
    std::string why;
    EXPECT_FALSE(storeSearchUrl(longLabel, why).has_value());
    EXPECT_FALSE(storeSearchUrl(longName, why).has_value());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        // Cleared each round, or the reason left by an earlier refusal would satisfy the check
        // that this refusal gives one.
        why.clear();
        const auto url = storeSearchUrl(c.host, why);
        if (c.url) {
            // Fatal, since the next line dereferences the optional; the reason is printed if a
            // good host was refused.
            ASSERT_TRUE(url.has_value()) << why;
            EXPECT_EQ(*url, c.url);
        } else {
            EXPECT_FALSE(url.has_value());
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace

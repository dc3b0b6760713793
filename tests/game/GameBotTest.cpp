// The bot around the runs: in the shipped menu it takes a waiting daily gift (or finds none),
// closes an advert that covers the screen and starts a run, all by tapping what is shown.
#include "GameFixture.h"
#include "ads/HouseAdNetwork.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "prefs/PrefStore.h"
#include "screens/Adverts.h"
#include "screens/DailyGiftController.h"
#include "time/Dates.h"

namespace {

class GameBotTest : public GameFixture {
protected:
    // The shipped menu with the build list, so its start button can load the run.
    void openMenu() {
        std::string error;
        ASSERT_TRUE(engine().loadBuildList(error)) << error;
        loadScene("menu");
    }
    GameBot& addBots() {
        SceneObject& o = engine().createObject("Bot");
        o.setKeepOnSceneChange(true);
        o.addComponent<Bot>();
        return o.addComponent<GameBot>();
    }
    bool inRun() { return engine().findWithTag("Player") != nullptr; }
    // Frames until the run scene holds the hero, at most `seconds`.
    bool playUntilRun(double seconds) {
        for (int i = 0; i < seconds * 60 && !inRun(); ++i) engine().tick();
        return inRun();
    }
};

TEST_F(GameBotTest, FromTheMenuItTakesAWaitingGiftAndStartsARun) {
    struct Case {
        const char* name;
        bool giftTakenToday;
        int gifts;
        int purse;
    } cases[] = {
        {"first launch: the first day's gift", false, 1, DailyGiftController::giftCoins(0)},
        {"gift already taken today", true, 0, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart(4);
        PrefStore::deleteAll();
        if (c.giftTakenToday) {
            SPrefs::SetInt(SaveKeys::acoin, 7);
            PrefStore::setInt(SaveKeys::DaysCount.name, 1);
            PrefStore::setString(SaveKeys::LastGiftDateTime.name, Dates::longDate(Dates::utcNow()));
        }
        LogCapture log;
        openMenu();
        GameBot& bot = addBots();
        ASSERT_TRUE(playUntilRun(15)) << "no run began; scene " << engine().scene().name();
        EXPECT_EQ(bot.gifts(), c.gifts);
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), c.purse);
        EXPECT_FALSE(PauseMenuState::Pause);
        for (const auto& line : log.lines())
            if (line.find("Error") != std::string::npos) ADD_FAILURE() << "logged: " << line;
    }
}

TEST_F(GameBotTest, ItClosesAnAdvertThatCoversTheMenu) {
    // An interstitial at the session's start: no pacing holds it back here.
    HouseAdNetwork::get().holdPacing({0.0f, 0});
    openMenu();
    // Let the advert manager load its interstitial, then show it over the menu.
    engine().runFrames(5 * 60);
    showInterstitialAdvert();
    engine().runFrames(2);
    SceneObject* cover = engine().find("HouseAds/Cover");
    ASSERT_TRUE(cover && cover->activeInHierarchy()) << "no advert on screen";
    GameBot& bot = addBots();
    ASSERT_TRUE(playUntilRun(20));
    EXPECT_EQ(bot.advertsClosed(), 1);
    EXPECT_FALSE(cover->activeInHierarchy());
}

}  // namespace

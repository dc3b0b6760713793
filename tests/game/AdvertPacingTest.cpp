// The interstitials as a player meets them through a session on the shipped scenes: the first two
// deaths and what lies between them show none, a replay's death is not one of the session's, the
// third death shows one, and the way back to the menu within two minutes of it shows none.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/CrashCause.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "screens/AdsManager.h"
#include "screens/PauseMenu.h"
#include "screens/ReplayHud.h"

namespace {

class AdvertPacingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        HouseAdNetwork::get().reset();
    }
    void TearDown() override {
        Replays::uninstall();
        HouseAdNetwork::get().reset();
        GameFixture::TearDown();
    }
    // One frame as the game's loop runs it.
    void frame() {
        if (Replays::beforeFrame(engine())) engine().tick();
        else engine().redraw();
        Replays::frameDone(engine());
    }
    template <class T>
    T* first() {
        for (const auto& root : engine().scene().roots())
            if (T* t = root->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    Controller* hero() {
        SceneObject* o = engine().findWithTag("Player");
        return o ? o->getComponent<Controller>() : nullptr;
    }
    bool results() {
        Controller* c = hero();
        return c && c->gameOv && c->gameOv->activeInHierarchy();
    }
    // Nobody swipes: the hero runs into what stands in the middle lane, and the results come up
    // (a replay ends there too). True when an interstitial showed on the way.
    bool loseARun() {
        bool shown = false;
        for (int i = 0; i < 60 * 40 && !results(); ++i) {
            frame();
            shown = shown || MobileAds::fullScreenShowing();
            HouseAdNetwork::get().closeCover();
        }
        EXPECT_TRUE(results()) << "the run did not reach its results";
        return shown;
    }
};

TEST_F(AdvertPacingTest, TheFirstTwoDeathsShowNoneNorDoesAReplaysDeathCount) {
    Replays::install(engine(), saves.path(), [this] { return results(); });
    loadScene("menu");
    engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.1);
    ASSERT_TRUE(AdsManagerState::instance);

    engine().loadScene("game");
    frame();
    EXPECT_FALSE(loseARun()) << "the first death";
    EXPECT_EQ(HouseAdNetwork::get().deaths(), 1);

    // Watching the run just lost: its death is the recorded run's, not a new one.
    frame();
    ReplayHud* hud = first<ReplayHud>();
    ASSERT_NE(hud, nullptr);
    hud->WatchReplay();
    frame();
    ASSERT_TRUE(Replays::playing());
    frame();
    for (int i = 0; i < 60 * 40 && !Replays::verdict().ended; ++i) frame();
    ASSERT_TRUE(Replays::verdict().ended);
    EXPECT_EQ(HouseAdNetwork::get().deaths(), 1) << "the replay's death was counted";

    // The way back to the menu between the first two deaths shows none either.
    first<PauseMenu>()->MainMenu();
    frame();
    frame();
    EXPECT_FALSE(MobileAds::fullScreenShowing()) << "the way back after the first death";

    engine().loadScene("game");
    frame();
    EXPECT_FALSE(loseARun()) << "the second death";
    engine().loadScene("game");
    frame();
    EXPECT_TRUE(loseARun()) << "the third death";
    EXPECT_EQ(HouseAdNetwork::get().deaths(), 3);

    // Within two minutes of it, the way back to the menu asks and is told "not loaded".
    engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.1);
    first<PauseMenu>()->MainMenu();
    frame();
    frame();
    EXPECT_FALSE(MobileAds::fullScreenShowing()) << "the way back within the pause";
}

}  // namespace

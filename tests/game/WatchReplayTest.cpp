// Watching a replay in the game as it runs: the results panel's "Watch replay" plays the run just
// lost again in the same process, exactly, and the menu after it finds the saved state as the run
// left it.
#include <map>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "prefs/PrefStore.h"
#include "runner/Controller.h"
#include "screens/ReplayHud.h"

namespace {

class WatchReplayTest : public GameFixture {
protected:
    void TearDown() override {
        Replays::uninstall();
        GameFixture::TearDown();
    }
    // One frame as the game's loop runs it.
    void frame() {
        if (Replays::beforeFrame(engine())) engine().tick();
        else engine().redraw();
        Replays::frameDone(engine());
    }
    ReplayHud* replayHud() {
        for (const auto& root : engine().scene().roots())
            if (ReplayHud* h = root->getComponentInChildren<ReplayHud>()) return h;
        return nullptr;
    }
    static std::map<std::string, std::string> store() {
        std::map<std::string, std::string> all;
        PrefStore::forEachKey([&](std::string_view k) {
            const std::string key(k);
            all[key] = PrefStore::getString(key, "?") + "/" + std::to_string(PrefStore::getInt(key, -1));
        });
        return all;
    }
};

TEST_F(WatchReplayTest, TheResultsPanelPlaysTheLostRunAgainAndTheMenuFindsTheStoreAsTheRunLeftIt) {
    Replays::install(engine(), saves.path(), [this] {
        SceneObject* hero = engine().findWithTag("Player");
        Controller* c = hero ? hero->getComponent<Controller>() : nullptr;
        return c && c->gameOv && c->gameOv->activeInHierarchy();
    });
    // Nobody swipes: the hero runs into the first obstacle and the results come up.
    loadScene("game");
    ASSERT_TRUE(Replays::recording());
    for (int i = 0; i < 60 * 40 && Replays::recording(); ++i) frame();
    ASSERT_FALSE(Replays::recording()) << "the run did not reach its results";
    ASSERT_EQ(Replays::kept(), 2);  // last.bdr and best.bdr
    const int coins = ControllerState::coinCount;
    const float distance = GenerationState::Distance;
    ASSERT_GT(coins, 0);
    const auto saved = store();

    frame();  // the panel's button follows the file written after the last frame
    ReplayHud* hud = replayHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->watchButton->activeInHierarchy()) << "the results panel offers no replay";
    hud->WatchReplay();
    frame();  // the run scene comes in again at this frame's end
    ASSERT_TRUE(Replays::playing());
    frame();
    hud = replayHud();  // the new run scene's
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->badge->activeInHierarchy()) << "the replay is not marked on the HUD";
    // Paused, the run stands still.
    Replays::setPaused(true);
    const size_t at = Replays::verdict().frames;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(Replays::verdict().frames, at);
    Replays::setPaused(false);
    for (int i = 0; i < 60 * 40 && !Replays::verdict().ended; ++i) frame();
    const Replays::Verdict& v = Replays::verdict();
    ASSERT_TRUE(v.ended);
    EXPECT_GE(v.checks, 5u);
    EXPECT_EQ(v.checksPassed, v.checks) << "first divergence at frame " << v.divergedAt.value_or(0);
    EXPECT_EQ(ControllerState::coinCount, coins);
    EXPECT_EQ(GenerationState::Distance, distance);
    EXPECT_EQ(Replays::kept(), 2) << "watching wrote a recording";

    // To the menu: the run's saving during the replay is undone.
    engine().loadScene("menu");
    frame();
    EXPECT_FALSE(Replays::playing());
    EXPECT_FALSE(PrefStore::sandboxed());
    // (The menu stores its own defaults as it opens: every entry the run had is as it was.)
    const auto after = store();
    for (const auto& [key, value] : saved) EXPECT_EQ(after.count(key) ? after.at(key) : "gone", value) << key;
}

}  // namespace

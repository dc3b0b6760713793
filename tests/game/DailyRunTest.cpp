// The daily run: the street comes from the date, the same for every player on that day and
// another the next day, and the day's longest run is kept beside the replays; a plain run is
// seeded as before.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "runner/Controller.h"
#include "screens/ReplayMenu.h"
#include "ui/Text.h"
#include "time/Dates.h"

namespace {

class DailyRunTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Replays::install(engine(), saves.path(), [this] {
            SceneObject* hero = engine().findWithTag("Player");
            Controller* c = hero ? hero->getComponent<Controller>() : nullptr;
            return c && c->gameOv && c->gameOv->activeInHierarchy();
        });
    }
    void TearDown() override {
        Replays::uninstall();
        Dates::setClock(nullptr);
        GameFixture::TearDown();
    }
    // Nobody swipes: the run ends at the first obstacle. Its recording as it was kept.
    Replay playUntilTheResults() {
        for (int i = 0; i < 60 * 40 && (Replays::recording() || i < 2); ++i) {
            if (Replays::beforeFrame(engine())) engine().tick();
            Replays::frameDone(engine());
            if (i == 2) streets_.push_back(street());
        }
        EXPECT_FALSE(Replays::recording()) << "the run did not reach its results";
        return Replays::current();
    }
    Replay daily(int day) {
        Dates::setClock([day] { return DateTime{2027, 1, day, 9, 30, 0}; });
        Replays::startDaily(engine());
        return playUntilTheResults();
    }
    // The street's blocks as the track lays them out, from the hero on.
    std::vector<std::string> street() {
        std::vector<std::pair<float, std::string>> blocks;
        for (const auto& root : engine().scene().roots())
            if (root->name().rfind("Block", 0) == 0) blocks.emplace_back(root->transform().position().z, root->name());
        std::sort(blocks.begin(), blocks.end());
        std::vector<std::string> names;
        for (const auto& b : blocks) names.push_back(b.second);
        return names;
    }
    std::vector<std::vector<std::string>> streets_;
};

TEST_F(DailyRunTest, TheStreetComesFromTheDateAndTheDaysBestIsKept) {
    const Replay first = daily(2);
    const Replay again = daily(2);
    const Replay tomorrow = daily(3);
    EXPECT_EQ(first.header.day, 20270102u);
    EXPECT_EQ(first.header.seed, Replays::dailySeed(20270102));
    EXPECT_EQ(again.header.seed, first.header.seed);
    EXPECT_NE(tomorrow.header.seed, first.header.seed);
    // The same street: the same blocks in the same order, and the hero, who never swipes, runs
    // into the same obstacle; tomorrow's street is another.
    ASSERT_EQ(streets_.size(), 3u);
    EXPECT_GE(streets_[0].size(), 3u);
    EXPECT_EQ(streets_[1], streets_[0]);
    EXPECT_NE(streets_[2], streets_[0]);
    EXPECT_NEAR(again.result.distance, first.result.distance, 0.5f);
    // Each day's best beside the replays, read back by the menu.
    for (uint32_t d : {20270102u, 20270103u}) EXPECT_TRUE(std::filesystem::exists(Replays::dailyFile(d))) << d;
    Dates::setClock([] { return DateTime{2027, 1, 2, 23, 0, 0}; });
    ASSERT_TRUE(Replays::dailyBest().has_value());
    EXPECT_EQ(*Replays::dailyBest(), std::max(first.result.distance, again.result.distance));

    // A plain run is no daily run: its seed comes from the session's generator.
    engine().loadScene(Replays::kRunScene);
    const Replay plain = playUntilTheResults();
    EXPECT_EQ(plain.header.day, 0u);
    EXPECT_NE(plain.header.seed, first.header.seed);
}

// The menu offers the best run's replay once there is one, and the day's best on its daily button.
TEST_F(DailyRunTest, TheMenuOffersTheBestRunOnceThereIsOneAndTheDaysBest) {
    Dates::setClock([] { return DateTime{2027, 1, 2, 9, 30, 0}; });
    auto menu = [&] {
        loadScene("menu");
        engine().tick();  // the menu's start
        ReplayMenu* m = nullptr;
        for (const auto& root : engine().scene().roots())
            if ((m = root->getComponentInChildren<ReplayMenu>())) break;
        return m;
    };
    ReplayMenu* m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->bestButton->activeSelf()) << "a best run offered before any run";
    EXPECT_EQ(m->dailyCaption->text, "Daily run");
    m->DailyRun();
    const Replay run = playUntilTheResults();
    EXPECT_EQ(run.header.day, 20270102u);
    m = menu();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->bestButton->activeSelf());
    EXPECT_EQ(m->dailyCaption->text, "Daily " + std::to_string(static_cast<int>(run.result.distance)) + " m");
    m->WatchBest();
    engine().tick();  // the run scene comes in at the frame's end
    EXPECT_TRUE(Replays::playing());
    EXPECT_EQ(Replays::current().header.seed, run.header.seed);
}

}  // namespace

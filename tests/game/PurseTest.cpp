// The purse on the shipped content: a lost run's coins are in the store the next time the game
// starts, exactly as the run's summary reported them.
#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "RunGame.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"
#include "scene/SceneObject.h"
#include "ui/UiSystem.h"

#include <climits>

namespace {

class PurseTest : public GameFixture {};

TEST_F(PurseTest, ALostRunLeavesTheCoinsItReportsInTheStore) {
    // The purse the run starts from.
    SPrefs::SetInt(SaveKeys::acoin, 40);
    ASSERT_TRUE(PrefStore::save());
    PrefStore::close();
    // Nobody swipes: the hero takes the coins in his lane and runs into the first obstacle.
    const GameRun r = runGame({"--headless", "--scene", "game", "--seconds", "40", "--fixed-dt", "0.0166667", "--seed", "3",
                               "--data-dir", saves.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.lastLine();
    ASSERT_TRUE(summary.at("dead").get<bool>()) << "the run was not lost: " << r.lastLine();
    const int coins = summary.at("coins").get<int>();
    EXPECT_GT(coins, 0);
    // The run's results as its panel shows them: the coins and the whole metres.
    ASSERT_EQ(summary.at("runResults").size(), 1u) << r.lastLine();
    EXPECT_EQ(summary["runResults"][0]["coins"], coins);
    // (The summary's distance is rounded to tenths; the panel's metres are cut to whole ones.)
    const double distance = summary.at("distance").get<double>();
    const int metres = summary["runResults"][0]["metres"].get<int>();
    EXPECT_LE(metres, distance + 0.05);
    EXPECT_GT(metres, distance - 1.05);  // less than a metre below the distance before its rounding
    // The game starts again on the same data folder.
    std::string error;
    ASSERT_TRUE(SaveSystem::start(saves.path(), sourceContentDir(), error)) << error;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 40 + coins);
}

// A purse 50 coins short of the integer's end takes a gift of 100 and a run's coins: it stays at
// the largest purse, never wraps round to a negative one that is saved.
TEST_F(PurseTest, APurseNearTheIntegersEndStaysThereThroughAGiftAndARun) {
    SPrefs::SetInt(SaveKeys::acoin, INT_MAX - 50);
    loadScene("menu");
    engine().tick();
    SceneObject* take = engine().find("Menu/DailyGift/Panel/Box/Cells/Cell0/Take");
    ASSERT_NE(take, nullptr);
    ASSERT_TRUE(UiSystem::pressButton(*take));
    engine().tick();
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), INT_MAX);
    ASSERT_TRUE(PrefStore::save());
    PrefStore::close();
    const GameRun r = runGame({"--headless", "--scene", "game", "--seconds", "40", "--fixed-dt", "0.0166667", "--seed", "3",
                               "--data-dir", saves.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.lastLine();
    ASSERT_TRUE(summary.at("dead").get<bool>()) << r.lastLine();
    ASSERT_GT(summary.at("coins").get<int>(), 0) << "the run must take the purse past the end";
    std::string error;
    ASSERT_TRUE(SaveSystem::start(saves.path(), sourceContentDir(), error)) << error;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), INT_MAX);
}

}  // namespace

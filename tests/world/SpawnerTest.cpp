#include <array>
#include <map>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "log/Log.h"
#include "world/Generation.h"
#include "world/StreetRandom.h"

namespace {

using Names = std::vector<std::string>;

class SpawnerTest : public WorldFixture {
protected:
    // Makes a copy of a template with the given isStart, lets it start, and returns its
    // active children; the copy is destroyed afterwards.
    Names spawn(const std::string& templatePath, bool isStart) {
        GenerationState::isStart = isStart;
        SceneObject& block = copyOf(templatePath);
        engine().runFrames(1);
        Names names = activeChildren(block);
        engine().destroy(block);
        engine().runFrames(1);
        return names;
    }
};

const Names kVariants{"Case1", "Case2", "Case3"};
const Names kPowerUps{"Mag", "X2", "Boots"};

// The variant switched on for each draw r in [1, 10).
const std::map<int, std::string> kVariantForDraw{
    {1, "Case1"}, {5, "Case1"}, {7, "Case1"}, {9, "Case1"}, {2, "Case2"}, {8, "Case2"},
    {3, "Case3"}, {4, "Case3"}, {6, "Case3"},
};

TEST_F(SpawnerTest, EachLaterBlockShowsExactlyTheVariantOfItsDraw) {
    constexpr int kSeeds = 900;
    std::map<std::string, int> shown;
    std::map<int, int> draws;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        const int r = StreetRandom::stream().range(1, 10);
        ++draws[r];
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        const Names active = spawn("templates/variants.json", false);
        ASSERT_EQ(active.size(), 1u) << "seed " << seed;
        EXPECT_EQ(active[0], kVariantForDraw.at(r)) << "seed " << seed << ", draw " << r;
        ++shown[active[0]];
    }
    EXPECT_EQ(draws.size(), 9u);  // every row of the table came up
    // 4/9, 2/9 and 3/9, within about three standard deviations.
    EXPECT_NEAR(shown["Case1"], kSeeds * 4 / 9, 45);
    EXPECT_NEAR(shown["Case2"], kSeeds * 2 / 9, 40);
    EXPECT_NEAR(shown["Case3"], kSeeds * 3 / 9, 45);
}

TEST_F(SpawnerTest, PowerUpComesOneTimeInTwoAndFollowsItsDraws) {
    constexpr int kSeeds = 1200;
    std::map<std::string, int> shown;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        const int a = StreetRandom::stream().range(0, 4);
        const int k = a >= 2 ? StreetRandom::stream().range(0, 3) : -1;
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        const Names active = spawn("templates/powerups.json", false);
        if (k < 0) {
            EXPECT_TRUE(active.empty()) << "seed " << seed;
        } else {
            ASSERT_EQ(active.size(), 1u) << "seed " << seed;
            EXPECT_EQ(active[0], kPowerUps[static_cast<size_t>(k)]) << "seed " << seed;
            ++shown[active[0]];
        }
    }
    int total = 0;
    for (const auto& name : kPowerUps) {
        EXPECT_NEAR(shown[name], kSeeds / 6, 45) << name;
        total += shown[name];
    }
    EXPECT_NEAR(total, kSeeds / 2, 60);
}

// A block made while the track lays its first two blocks stays empty, although its template
// shows every variant.
TEST_F(SpawnerTest, BlocksMadeDuringTrackStartShowNothing) {
    for (int seed = 1; seed <= 60; ++seed) {
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        EXPECT_TRUE(spawn("templates/block30.json", true).empty()) << "seed " << seed;
    }
}

TEST_F(SpawnerTest, AnEmptyPowerUpListIsReportedNotIndexed) {
    LogCapture log;
    const int errors = Log::errorCount();
    int draws = 0;
    for (int seed = 1; seed <= 40; ++seed) {
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        draws += StreetRandom::stream().range(0, 4) >= 2;
        StreetRandom::stream().seed(static_cast<uint64_t>(seed));
        EXPECT_TRUE(spawn("templates/no_powerups.json", false).empty());
        // Every copy of the block has the same fault: said the first time it draws.
        EXPECT_EQ(log.count("PowerUpsGenerate on 'Block' has no power-ups to choose from"), draws > 0 ? 1 : 0);
    }
    EXPECT_GT(draws, 1);
    EXPECT_EQ(Log::errorCount() - errors, 1);
}

// On the track: blocks 0 and 1 carry nothing; every later block, at start or swapped in during
// the run, shows exactly one variant and at most one power-up. With a single block the flag
// never clears, so no block of that run carries anything.
TEST_F(SpawnerTest, TrackBlocksCarryContentsFromTheThirdOn) {
    for (int count : {1, 2, 3, 5}) {
        SCOPED_TRACE(fmt::format("BlockCounth {}", count));
        resetRunState();
        loadSceneText(fmt::format(R"({{"objects": [ {{ "name": "Track", "components": [
            {{ "type": "Generation", "BlockCounth": {}, "blocksPrefabs": [{{"template": "templates/block2.json"}}] }} ] }} ]}})",
                                  count));
        engine().runFrames(1);
        Generation& gen = *object("Track").getComponent<Generation>();
        auto check = [&](const SceneObject& block, bool empty) {
            int variants = 0, powerUps = 0;
            for (const auto& name : activeChildren(block)) {
                variants += std::count(kVariants.begin(), kVariants.end(), name) > 0;
                powerUps += std::count(kPowerUps.begin(), kPowerUps.end(), name) > 0;
            }
            EXPECT_EQ(variants, empty ? 0 : 1);
            EXPECT_LE(powerUps, empty ? 0 : 1);
        };
        int i = 0;
        for (const auto& b : gen.queue()) check(*b, count == 1 || i++ < 2);

        ControllerState::jPuck = true;  // swap a block almost every frame
        std::vector<Ref<SceneObject>> seen;
        for (int frame = 0; frame < 40; ++frame) {
            const Ref<SceneObject> tail = gen.queue().back();
            engine().runFrames(1);
            if (!(gen.queue().back() == tail)) check(*gen.queue().back(), count == 1);
        }
        EXPECT_EQ(GenerationState::isStart, count == 1);
    }
}

}  // namespace

// The run scene as it ships, played headless by the bot: the street keeps coming, the hero
// keeps his footing, nothing reports an error, and a seeded run is the same every time.
#include <cmath>
#include <functional>
#include <sstream>

#include "GameFixture.h"
#include "core/RunState.h"
#include "game/Bot.h"
#include "runner/Controller.h"
#include "world/Generation.h"

namespace {

class RunSceneTest : public GameFixture {
protected:
    Bot& addBot() {
        SceneObject& o = engine().createObject("Bot");
        return o.addComponent<Bot>();
    }
    Generation& track() {
        SceneObject* t = engine().find("Track");
        EXPECT_NE(t, nullptr);
        return *t->getComponent<Generation>();
    }
    SceneObject& hero() {
        SceneObject* h = engine().findWithTag("Player");
        EXPECT_NE(h, nullptr);
        return *h;
    }
    // What a replay must reproduce: the hero's pose, the distance, and each block's place and
    // the obstacle variant it switched on.
    std::string fingerprint() {
        std::ostringstream out;
        const Vec3 p = hero().transform().position();
        out.precision(5);
        out << std::fixed << p.x << ' ' << p.y << ' ' << p.z << ' ' << GenerationState::Distance << ' '
            << GenerationState::speed << '|';
        for (const auto& ref : track().queue()) {
            SceneObject* b = ref.get();
            if (!b) continue;
            out << b->name() << '@' << b->transform().position().z;
            for (const char* v : {"Geo/Variant1", "Geo/Variant2", "Geo/Variant3"})
                if (SceneObject* o = b->transform().find(v)) out << (o->activeSelf() ? '1' : '0');
            out << ';';
        }
        return out.str();
    }
};

TEST_F(RunSceneTest, TheBotRunsHalfAMinuteOnAnUnbrokenStreetWithoutAnError) {
    LogCapture log;
    loadScene("game");
    Bot& bot = addBot();
    double lowest = 1e9;
    for (int second = 0; second < 30; ++second) {
        engine().runFrames(60);
        lowest = std::min<double>(lowest, hero().transform().position().y);
        // The blocks lie end to end, whatever was replaced in this second.
        float expected = NAN;
        for (const auto& ref : track().queue()) {
            ASSERT_TRUE(ref) << "a block in the queue is gone";
            const float z = ref->transform().position().z;
            if (!std::isnan(expected)) { ASSERT_NEAR(z, expected, 1e-3) << "a gap in the street after " << second << " s"; }
            expected = z + ref->transform().localScale().z;
        }
    }
    EXPECT_GT(lowest, -0.3) << "the hero fell through the street";
    EXPECT_EQ(track().queue().size(), 4u);
    // 30 s at 10 units a second, 10.5 from 50 m on, three units to the metre: just past 100 m,
    // the second speed step.
    EXPECT_GT(GenerationState::Distance, 100.0f);
    EXPECT_LT(GenerationState::Distance, 106.0f);
    EXPECT_FLOAT_EQ(GenerationState::speed, 11.0f);
    EXPECT_GT(bot.swipes(), 0);
    for (const auto& line : log.lines()) ADD_FAILURE() << "logged: " << line;
}

TEST_F(RunSceneTest, ASeededRunIsTheSameEveryTime) {
    auto play = [&](uint64_t seed) {
        restart(seed);
        loadScene("game");
        addBot();
        engine().runFrames(900);
        return fingerprint();
    };
    const std::string first = play(11);
    EXPECT_EQ(play(11), first);
    EXPECT_NE(play(12), first) << "another seed should lay other blocks";
}

}  // namespace

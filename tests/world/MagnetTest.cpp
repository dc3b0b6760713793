#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "world/Magnet.h"

namespace {

// The hero (a kinematic body) carries the absorb point and the field; coins are static triggers.
std::string magnetScene(const std::string& coins) {
    return fmt::format(R"({{"objects": [
      {{ "name": "PickupSound", "tag": "coinrot", "components": [ {{ "type": "AudioSource" }} ] }},
      {{ "name": "Hero", "tag": "Player",
        "components": [ {{ "type": "Rigidbody", "isKinematic": true, "useGravity": false }} ],
        "children": [
          {{ "name": "Absorb", "position": [0, 1, 0] }},
          {{ "name": "Field", "position": [0, 0, 1], "components": [
              {{ "type": "BoxCollider", "isTrigger": true, "size": [8, 6, 16] }},
              {{ "type": "Magnet", "magnetAbsorbPos": "Hero/Absorb", "prefCoinDie": {{"template": "templates/burst.json"}},
                "coinSound": "sounds/coin.wav" }} ] }} ] }},
      {}
    ]}})",
                       coins);
}

std::string coin(const std::string& name, Vec3 at, const std::string& tag = "coin") {
    return fmt::format(R"({{ "name": "{}", "tag": "{}", "position": [{}, {}, {}],
        "components": [ {{ "type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5] }} ] }})",
                       name, tag, at.x, at.y, at.z);
}

class MagnetTest : public WorldFixture {
protected:
    static constexpr float kStep = 0.02f;  // one physics step per frame
    static constexpr Vec3 kAbsorb{0.0f, 1.0f, 0.0f};

    void SetUp() override {
        WorldFixture::SetUp();
        engine().setFixedFrameTime(kStep);
    }
    float gap(const std::string& name) { return glm::distance(object(name).transform().position(), kAbsorb); }
};

// Each physics step with the coin inside starts one more pull, and every pull takes its own
// step each frame: frame n moves the coin n times by speed × smoothed frame time (0.2) of the
// gap, so it closes in faster and faster. It shrinks towards 0.25 on the way, and counts once
// when it is within 0.65, double coins or not.
TEST_F(MagnetTest, CoinIsDrawnInFasterAndFasterShrinksAndCountsOnce) {
    ControllerState::x2On = true;
    loadSceneText(magnetScene(coin("Coin", Vec3(2.0f, 1.0f, 6.0f))));
    engine().runFrames(1);  // the coin enters the field: no pull yet
    float before = gap("Coin");
    EXPECT_NEAR(before, std::sqrt(40.0f), 1e-4f);
    int passes = 0;
    for (int n = 1; n <= 3; ++n) {
        engine().runFrames(1);
        passes += n;
        const float now = gap("Coin");
        EXPECT_NEAR(now / before, std::pow(0.8f, static_cast<float>(n)), 1e-3f) << "frame " << n;
        const float scale = 0.25f + 0.75f * std::pow(1.0f - 10.0f / 6.0f * kStep, static_cast<float>(passes));
        EXPECT_NEAR(object("Coin").transform().localScale().x, scale, 1e-4f);
        EXPECT_EQ(ControllerState::coinCount, 0);
        before = now;
    }
    engine().runFrames(1);  // four more steps: 0.68 left
    EXPECT_NEAR(gap("Coin"), std::sqrt(40.0f) * std::pow(0.8f, 10.0f), 1e-3f);
    EXPECT_EQ(ControllerState::coinCount, 0);
    engine().runFrames(1);  // the first step of this frame brings it within 0.65
    EXPECT_EQ(ControllerState::coinCount, 1);
    EXPECT_EQ(engine().find("Coin"), nullptr);
    SceneObject* burst = engine().find("CoinBurst");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform().position(), Vec3(0.0f, 0.0f, 1.5f));  // ahead of the field, not at the coin
    AudioSource* sound = object("PickupSound").getComponent<AudioSource>();
    ASSERT_NE(sound->clip, nullptr);
    EXPECT_EQ(sound->clip->name, "coin");
    engine().runFrames(10);
    EXPECT_EQ(ControllerState::coinCount, 1);
    engine().runFrames(20);  // the burst removes itself 0.5 s after it started
    EXPECT_EQ(engine().find("CoinBurst"), nullptr);
}

// The runner's own pick-up took the coin this frame: the magnet must not count it again.
TEST_F(MagnetTest, ACoinTakenByTheRunnerIsNotCountedAgain) {
    loadSceneText(magnetScene(coin("Coin", Vec3(0.0f, 1.0f, 0.7f))));
    engine().runFrames(1);
    engine().destroy(object("Coin"));  // one pass would bring it to 0.56
    engine().runFrames(3);
    EXPECT_EQ(ControllerState::coinCount, 0);
    EXPECT_EQ(engine().find("CoinBurst"), nullptr);
}

TEST_F(MagnetTest, SwitchingTheFieldOffLeavesTheCoinWhereAndAsSmallAsItWas) {
    loadSceneText(magnetScene(coin("Coin", Vec3(2.0f, 1.0f, 6.0f))));
    engine().runFrames(3);
    object("Hero/Field").setActive(false);
    const Vec3 pos = object("Coin").transform().position();
    const Vec3 scale = object("Coin").transform().localScale();
    EXPECT_LT(scale.x, 1.0f);
    engine().runFrames(20);
    EXPECT_EQ(object("Coin").transform().position(), pos);
    EXPECT_EQ(object("Coin").transform().localScale(), scale);
    EXPECT_EQ(ControllerState::coinCount, 0);
}

// Each report's own pull takes its first step at once, on the coin just reported; every older
// pull follows b, the coin reported last in the step. So with two coins inside, one of them
// moves by a single step per frame and the other by all the rest. Other tags are never drawn.
TEST_F(MagnetTest, PullsFollowTheCoinReportedLast) {
    loadSceneText(magnetScene(coin("A", Vec3(-2.0f, 1.0f, 6.0f)) + "," + coin("B", Vec3(2.0f, 1.0f, 6.0f)) + "," +
                              coin("Book", Vec3(0.0f, 1.0f, 4.0f), "book")));
    engine().runFrames(1);  // enter reports only
    for (int frame = 1; frame <= 3; ++frame) {
        const float a = gap("A"), b = gap("B");
        engine().runFrames(1);
        float ra = gap("A") / a, rb = gap("B") / b;
        if (ra > rb) std::swap(ra, rb);  // rb: the coin that got only its own first step
        EXPECT_NEAR(rb, 0.8f, 1e-3f) << "frame " << frame;
        // Frame n: its own first step plus the 2 (n - 1) pulls started in earlier frames.
        EXPECT_NEAR(ra, std::pow(0.8f, static_cast<float>(2 * frame - 1)), 1e-3f) << "frame " << frame;
    }
    EXPECT_EQ(object("Book").transform().position(), Vec3(0.0f, 1.0f, 4.0f));
}

}  // namespace

/*
 * Checks scene effects in small scenes built from JSON: animations started by a body meeting a
 * trigger, and an object that removes itself after a set time. Each test loads a scene, runs
 * frames so that its components start, then moves a body or lets time pass and looks at the
 * outcome. Frame counts stand for time here, since the engine runs at the fixed kFrameTime.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "anim/Animation.h"

namespace {

class EffectsTest : public WorldFixture {};

// A spin zone riding with the hero (a kinematic body) starts the default clip of coins and
// treasures that come into it, and of nothing else.
TEST_F(EffectsTest, SpinZoneStartsTheSpinOfCoinsAndTreasures) {
    // Doubled braces come out of fmt::format as single ones. The scene text below is not formatted
    // as a whole, so its braces are single.
    auto subject = [](const char* name, const char* tag, float z) {
        return fmt::format(R"({{ "name": "{}", "tag": "{}", "position": [0, 0, {}], "components": [
            {{ "type": "BoxCollider", "isTrigger": true, "size": [0.5, 0.5, 0.5] }},
            {{ "type": "Animation", "clip": "clips/spin.json", "playAutomatically": false }} ] }})",
                           name, tag, z);
    };
    loadSceneText(R"({"objects": [
      { "name": "Zone", "position": [0, 0, 20], "components": [
          { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
          { "type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4] },
          { "type": "CoinRotation" } ] },)" +
                  subject("Coin", "coin", 10) + "," + subject("Vase", "Item", 10) + "," + subject("Lamp", "lampa", 10) +
                  "," + subject("FarCoin", "coin", 40) + "]}");
    engine().runFrames(2);
    // Nothing may play yet, or the checks after the move would prove nothing about the zone.
    for (const char* name : {"Coin", "Vase", "Lamp", "FarCoin"})
        EXPECT_FALSE(object(name).getComponent<Animation>()->isPlaying()) << name;
    // The zone is 4 deep, so it moves from z 18..22 to 8..12. That takes in the three subjects at
    // 10 and leaves FarCoin at 40 outside.
    object("Zone").transform().setPosition(Vec3(0.0f, 0.0f, 10.0f));
    engine().runFrames(3);
    EXPECT_TRUE(object("Coin").getComponent<Animation>()->isPlaying("spin"));
    EXPECT_TRUE(object("Vase").getComponent<Animation>()->isPlaying("spin"));
    // Lamp lies in the same place as the coin and differs only in name and tag, so the tag must be
    // what keeps it still.
    EXPECT_FALSE(object("Lamp").getComponent<Animation>()->isPlaying());
    EXPECT_FALSE(object("FarCoin").getComponent<Animation>()->isPlaying());
}

TEST_F(EffectsTest, BarrelsRollWhenTheHeroComesIn) {
    struct Row {
        const char* tag;
        bool plays;
    };
    // Both rows make the same move in the same scene; only the runner's tag changes, so it alone
    // decides whether the barrels roll.
    for (const Row& r : {Row{"Player", true}, Row{"Guard", false}}) {
        SCOPED_TRACE(r.tag);
        loadSceneText(fmt::format(R"({{"objects": [
          {{ "name": "Barrels", "components": [
              {{ "type": "Animation", "clips": ["clips/bochki.json"], "playAutomatically": false }} ] }},
          {{ "name": "Trigger", "position": [0, 0, 10], "components": [
              {{ "type": "BoxCollider", "isTrigger": true, "size": [6, 4, 2] }},
              {{ "type": "BollAnim", "obj": "Barrels" }} ] }},
          {{ "name": "Runner", "tag": "{}", "position": [0, 0, 0], "components": [
              {{ "type": "Rigidbody", "isKinematic": true, "useGravity": false }},
              {{ "type": "CapsuleCollider" }} ] }} ]}})",
                                  r.tag));
        engine().runFrames(2);
        // Fetched anew in each pass, because the scene has just been built again.
        Animation& barrels = *object("Barrels").getComponent<Animation>();
        EXPECT_FALSE(barrels.isPlaying());
        // The trigger is 2 deep around z 10, so the runner goes from well outside it straight to
        // its centre.
        object("Runner").transform().setPosition(Vec3(0.0f, 0.0f, 10.0f));
        engine().runFrames(3);
        EXPECT_EQ(barrels.isPlaying("bochki"), r.plays);
    }
}

TEST_F(EffectsTest, EffectRemovesItselfItsTimeAfterStarting) {
    for (float time : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(time);
        loadSceneText(fmt::format(R"({{"objects": [ {{ "name": "Puff", "children": [ {{ "name": "Spark" }} ],
            "components": [ {{ "type": "DestroyEffect", "time": {} }} ] }} ]}})",
                                  time));
        engine().runFrames(1);  // starts here
        // At 60 frames a second the times give 0, 15 and 60 frames. Rounding matters because a
        // quotient just under 15 would be cut to 14.
        const int frames = static_cast<int>(std::lround(time / kFrameTime));
        if (frames > 1) {
            engine().runFrames(frames - 1);
            EXPECT_NE(engine().find("Puff"), nullptr);
        }
        // For 0.25 s, 14 frames after the starting one the effect must still be there, and two
        // more must see it gone, which leaves a frame of slack for rounding. With time 0 it must
        // be gone after the starting frame, so none are added.
        engine().runFrames(frames > 0 ? 2 : 0);
        EXPECT_EQ(engine().find("Puff"), nullptr);
        // The child has no effect component of its own and has to go with its parent.
        EXPECT_EQ(engine().find("Puff/Spark"), nullptr);
    }
}

}  // namespace

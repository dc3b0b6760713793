#include <cmath>

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "anim/Animation.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "physics/Rigidbody.h"
#include "scene/Math.h"
#include "world/GuardFollow.h"

namespace {

// The hero at the origin, the rig 4 units behind him with the guard's model and sound.
constexpr const char* kRigScene = R"({"objects": [
  { "name": "Hero", "tag": "Player" },
  { "name": "Rig", "position": [0, 0, -4],
    "components": [
      { "type": "Rigidbody", "useGravity": false },
      { "type": "GuardFollow", "target": "Hero", "anim": "Rig/Guard", "asr": "Rig/Guard" } ],
    "children": [
      { "name": "Guard", "tag": "Guard", "components": [
          { "type": "Animation", "playAutomatically": false,
            "clips": ["clips/guardRun.json", "clips/killTarvikGuard.json", "clips/killTarvikGuard2.json"] },
          { "type": "AudioSource" } ] } ] } ]})";

class GuardFollowTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        load();
    }
    void load() {
        loadSceneText(kRigScene);
        rig = &object("Rig");
        hero = &object("Hero");
        follow = rig->getComponent<GuardFollow>();
        guard = object("Rig/Guard").getComponent<Animation>();
        sound = object("Rig/Guard").getComponent<AudioSource>();
    }
    Vec3 rigPos() const { return rig->transform().position(); }
    Vec3 heroPos() const { return hero->transform().position(); }

    SceneObject* rig = nullptr;
    SceneObject* hero = nullptr;
    GuardFollow* follow = nullptr;
    Animation* guard = nullptr;
    AudioSource* sound = nullptr;
};

// The rig's z sits exactly at target z + distance after every follow; x lags lane changes at
// 2 × speed × dt and y lags jumps at 3 × dt.
TEST_F(GuardFollowTest, FollowHoldsTheDistanceAndEasesAcrossAndUp) {
    engine().runFrames(1);
    EXPECT_FLOAT_EQ(rigPos().z, -4.0f);
    hero->transform().setPosition(Vec3(2.0f, 1.0f, 0.5f));
    Vec3 expected = rigPos();
    for (int frame = 0; frame < 8; ++frame) {
        engine().runFrames(1);
        expected.x += (2.0f - expected.x) * (2.0f * 10.0f * kFrameTime);
        expected.y += (1.0f - expected.y) * (3.0f * kFrameTime);
        EXPECT_NEAR(rigPos().x, expected.x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(rigPos().y, expected.y, 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ(rigPos().z, 0.5f - 4.0f);
    }
    EXPECT_LT(rigPos().x, 2.0f - 0.01f);  // still lagging
}

TEST_F(GuardFollowTest, RigEasesItsAnglesTowardsThePitch) {
    follow->angle = 10;
    rig->transform().setEulerAngles(Vec3(30.0f, 40.0f, 0.0f));
    engine().runFrames(1);
    const Vec3 e = rig->transform().eulerAngles();
    EXPECT_NEAR(e.x, 30.0f + (10.0f - 30.0f) * kFrameTime, 1e-2f);
    EXPECT_NEAR(e.y, 40.0f * (1.0f - kFrameTime), 1e-2f);
}

// With speed 10 and 1/60 s frames the chase closes one sixth of the gap to 2.5 each frame, and
// nothing moves the distance back when the chase ends. Flight, and death in flight, leave it.
// The distance is the rig's offset from the hero, wherever his body has drifted along z.
TEST_F(GuardFollowTest, ChaseAndCatchMoveTheDistance) {
    struct Row {
        const char* name;
        bool guardGo, die, jPuck;
        float goal;      // where the distance heads
        float fraction;  // of the remaining gap closed per frame (0: stays)
        const char* clip;
        bool yy;
    };
    const Row rows[] = {
        {"chase", true, false, false, 2.5f, 10.0f * kFrameTime, nullptr, false},
        {"chase ended", false, false, false, 0, 0, nullptr, false},
        {"chase in flight", true, false, true, 0, 0, nullptr, false},
        {"caught, no chase", false, true, false, 3.6f, 10.0f * 0.5f * kFrameTime, "killTarvikGuard", false},
        {"death in flight", false, true, true, 0, 0, nullptr, false},
        {"caught in a chase", true, true, false, 2.5f, 10.0f * kFrameTime, "killTarvikGuard2", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        resetRunState();
        load();
        hero->transform().setPosition(Vec3(0.0f, 0.0f, 0.3f));  // nudged off his place
        engine().runFrames(1);
        ControllerState::guardGo = r.guardGo;
        ControllerState::die = r.die;
        ControllerState::jPuck = r.jPuck;
        PauseMenuState::Pause = r.die;  // as the HUD does at death
        float d = follow->distance;
        for (int frame = 0; frame < 6; ++frame) {
            engine().runFrames(1);
            // Once the catch after a chase has played, the update does nothing more.
            if (!(r.yy && frame > 0)) d += (r.goal - d) * r.fraction;
            EXPECT_NEAR(follow->distance, d, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(rigPos().z, 0.3f + d, 1e-4f);
        }
        EXPECT_EQ(follow->yy, r.yy);
        for (const char* clip : {"killTarvikGuard", "killTarvikGuard2"})
            EXPECT_EQ(guard->isPlaying(clip), r.clip && std::string(r.clip) == clip) << clip;
        if (r.die && !r.jPuck) {
            EXPECT_FALSE(sound->enabled());
            EXPECT_NEAR(rigPos().x, heroPos().x - 0.3f, 1e-5f);
        }
    }
}

TEST_F(GuardFollowTest, DeadHeroHoldsTheRigBesideHimInsteadOfEasing) {
    engine().runFrames(1);
    hero->transform().setPosition(Vec3(2.0f, 0.0f, 0.0f));
    ControllerState::die = true;
    for (int frame = 0; frame < 5; ++frame) {
        engine().runFrames(1);
        EXPECT_NEAR(rigPos().x, 1.7f, 1e-5f);
    }
}

// Paused without death: the guard's pose freezes and the rig's body turns kinematic, but the
// chase still moves the distance, since frame time keeps running. At death the guard plays on.
TEST_F(GuardFollowTest, PauseFreezesTheGuardButNotTheChase) {
    Rigidbody* body = rig->getComponent<Rigidbody>();
    ControllerState::guardGo = true;
    engine().runFrames(1);
    EXPECT_TRUE(guard->enabled());
    EXPECT_FALSE(body->isKinematic);

    PauseMenuState::Pause = true;
    const float before = follow->distance;
    engine().runFrames(1);
    EXPECT_FALSE(guard->enabled());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_GT(follow->distance, before);

    ControllerState::die = true;
    PauseMenuState::Pause = false;
    engine().runFrames(1);  // unpaused: on again
    PauseMenuState::Pause = true;
    engine().runFrames(1);
    EXPECT_TRUE(guard->enabled());
}

// The chase timer counts unpaused frames; at 5 s the guard's sound goes off and "guardRun"
// restarts at 1.35; it runs on after the chase ends but fires only once.
TEST_F(GuardFollowTest, GuardRunRestartsFiveSecondsIntoTheChase) {
    ControllerState::guardGo = true;
    engine().runFrames(1);
    EXPECT_TRUE(follow->xx);
    ControllerState::guardGo = false;
    PauseMenuState::Pause = true;
    engine().runFrames(120);  // paused frames do not count
    PauseMenuState::Pause = false;
    int frames = 0;
    while (!guard->isPlaying("guardRun") && frames < 400) {
        engine().runFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 300, 1);  // 5 s of 1/60 s frames
    EXPECT_FLOAT_EQ(guard->state("guardRun")->speed, 1.35f);
    EXPECT_FALSE(sound->enabled());
    EXPECT_FALSE(follow->xx);
    EXPECT_FLOAT_EQ(follow->timer, 0.0f);
    guard->stop();
    engine().runFrames(400);
    EXPECT_FALSE(guard->isPlaying("guardRun"));
}

// Behind the start line (target z < 0) the rig goes to a fixed spot: x and y ease to 0 and
// height at 5 × dt, z is the distance itself, and a running shake does not hold it.
TEST_F(GuardFollowTest, TargetBehindTheLineSendsTheRigToAFixedSpot) {
    follow->height = 1.5f;
    engine().runFrames(1);
    hero->transform().setPosition(Vec3(2.0f, 3.0f, -1.0f));
    follow->posCamera = Vec3(2.0f, 3.0f, -5.0f);
    follow->shake = true;
    engine().runFrames(1);
    EXPECT_NEAR(rigPos().x, 2.0f * (1.0f - 5.0f * kFrameTime), 1e-4f);
    EXPECT_NEAR(rigPos().y, 3.0f + (1.5f - 3.0f) * 5.0f * kFrameTime, 1e-4f);
    EXPECT_FLOAT_EQ(rigPos().z, -4.0f);
}

// Contacts nudge the hero's z a little either side of his place; that is not behind the line.
TEST_F(GuardFollowTest, AHeroJostledJustBehindHisPlaceIsStillFollowed) {
    for (float z : {-0.001f, -0.4f}) {
        SCOPED_TRACE(z);
        load();
        engine().runFrames(1);
        hero->transform().setPosition(Vec3(2.0f, 1.0f, z));
        engine().runFrames(30);
        EXPECT_NEAR(rigPos().x, 2.0f, 1e-3f);
        EXPECT_GT(rigPos().y, 0.5f);
        EXPECT_FLOAT_EQ(rigPos().z, z - 4.0f);
    }
}

// Going up the rig trails the hero as the easing gives; coming down it never stays more than
// half a unit above him, so a long drop does not leave him under the picture.
TEST_F(GuardFollowTest, ComingDownTheRigStaysCloseAboveTheHero) {
    hero->transform().setPosition(Vec3(0.0f, 20.0f, 0.0f));
    engine().runFrames(1);
    EXPECT_NEAR(rigPos().y, 20.0f * 3.0f * kFrameTime, 1e-4f);  // eased, far below him
    follow->posCamera.y = 20.0f;
    engine().runFrames(1);
    EXPECT_NEAR(rigPos().y, 20.0f, 1e-4f);
    hero->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
    engine().runFrames(1);
    EXPECT_FLOAT_EQ(rigPos().y, 5.5f);
}

TEST_F(GuardFollowTest, NoTargetLeavesTheRigAlone) {
    follow->target.reset();
    rig->transform().setPosition(Vec3(5.0f, 6.0f, 7.0f));
    engine().runFrames(3);
    EXPECT_EQ(rigPos(), Vec3(5.0f, 6.0f, 7.0f));
}

// A shake jolts the rig a little each frame until the smoothed frame times add up to more
// than 0.2 s; the follow stands aside meanwhile. At its end the rig is put back on posCamera's
// x, at the target's height and distance, with its pitch set.
TEST_F(GuardFollowTest, ShakeJoltsTheRigThenHandsItBack) {
    follow->height = 1.0f;
    follow->angle = 12.0f;
    engine().runFrames(30);
    const Vec3 rest = follow->posCamera;
    engine().queueOperation(*follow, "ActiveShake");
    int frames = 0;
    float prevX = rigPos().x;
    bool moved = false;
    hero->transform().setPosition(Vec3(2.0f, 0.0f, 0.0f));  // a lane change mid-shake is not followed
    do {
        engine().runFrames(1);
        ++frames;
        if (!follow->shake) break;
        // The first frame holds two passes: the one inside ActiveShake and the frame's own.
        EXPECT_LE(std::abs(rigPos().x - prevX), (frames == 1 ? 0.1f : 0.05f) + 1e-5f);
        EXPECT_NEAR(rigPos().y, 1.0f, 0.05f + 1e-5f);
        EXPECT_FLOAT_EQ(rigPos().z, -4.0f);
        EXPECT_EQ(follow->posCamera, rest);
        moved = moved || rigPos().x != prevX;
        prevX = rigPos().x;
    } while (frames < 100);
    EXPECT_TRUE(moved);
    EXPECT_GE(frames, 11);
    EXPECT_LE(frames, 13);
    // The frame the shake ended in ran the follow with the shake already over: one easing step.
    EXPECT_NEAR(follow->posCamera.x, rest.x + (2.0f - rest.x) * 2.0f * 10.0f * kFrameTime, 1e-4f);
    EXPECT_FLOAT_EQ(follow->posCamera.y, 1.0f);
    EXPECT_FLOAT_EQ(follow->posCamera.z, -4.0f);
}

TEST_F(GuardFollowTest, ResetPutsTheRigAtItsRestingPose) {
    follow->height = 2.0f;
    follow->angle = 15.0f;
    hero->transform().setPosition(Vec3(1.0f, 1.0f, 0.0f));
    engine().runFrames(10);
    follow->shake = true;
    rig->transform().setEulerAngles(Vec3(40.0f, 20.0f, 5.0f));
    engine().queueOperation(*follow, "Reset");
    engine().runBetweenFrames();
    EXPECT_FALSE(follow->shake);
    EXPECT_EQ(rigPos(), Vec3(0.0f, 2.0f, -4.0f));
    EXPECT_EQ(follow->posCamera, Vec3(0.0f, 2.0f, -4.0f));
    const Vec3 e = rig->transform().eulerAngles();
    EXPECT_NEAR(e.x, 15.0f, 1e-3f);
    EXPECT_NEAR(e.y, 20.0f, 1e-3f);
    EXPECT_NEAR(e.z, 5.0f, 1e-3f);
}

}  // namespace

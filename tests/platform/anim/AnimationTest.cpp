#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "anim/Animation.h"
#include "anim/AnimationClip.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "scene/Assets.h"
#include "scene/TypeRegistry.h"

namespace {

// Asks its object's player for a clip in every update, as a state machine does, and writes down
// the normalised time it reads right after asking.
class ClipAsker : public Component {
public:
    std::string clipName;
    bool fade = false;
    std::vector<float> seen;
    void update() override {
        auto* anim = object().getComponent<Animation>();
        if (fade) anim->crossFade(clipName, 0.5f);
        else anim->play(clipName);
        seen.push_back(anim->state(clipName)->normalizedTime);
    }
};

// Moves its object in update; sampling after the updates must win.
class Pusher : public Component {
public:
    void update() override { transform().setLocalPosition(Vec3(100, 100, 100)); }
};

constexpr float kDt = 0.125f;  // exact in binary, so times compare exactly

class AnimationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerAnimationTypes();
        TypeRegistry::instance().add<ClipAsker>("ClipAsker");
        TypeRegistry::instance().add<Pusher>("Pusher");
        installAnimation(engine(), AppOptions{});
        engine().setFixedFrameTime(kDt);
        useContentDir(fixturesDir() / "anim");
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("hero", error)) << error;
        hero_ = engine().find("Hero");
        ASSERT_NE(hero_, nullptr);
        anim_ = hero_->getComponent<Animation>();
        ASSERT_NE(anim_, nullptr);
    }
    SceneObject& body() { return *hero_->transform().find("Body"); }
    SceneObject& arm() { return *hero_->transform().find("Body/Arm"); }

    SceneObject* hero_ = nullptr;
    Animation* anim_ = nullptr;
};

void expectVec(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

float yawDegrees(const Quat& q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

}  // namespace

TEST_F(AnimationTest, DefaultClipPlaysByItselfAndPosesAfterTheUpdates) {
    hero_->addComponent<Pusher>();
    EXPECT_TRUE(anim_->isPlaying("slide"));
    EXPECT_FALSE(engine().find("Idle")->getComponent<Animation>()->isPlaying());
    engine().tick();
    // slide moves x from 0 to 8 over 1 s; the pusher's write in update is overridden.
    EXPECT_FLOAT_EQ(anim_->state("slide")->time, kDt);
    expectVec(hero_->transform().localPosition(), Vec3(1, 0, 0), "hero after one frame");
    EXPECT_EQ(engine().find("Idle")->transform().localPosition(), Vec3(0));
}

TEST_F(AnimationTest, PlayingEveryFrameKeepsTimeAndAStoppedClipStartsOver) {
    auto& asker = hero_->addComponent<ClipAsker>();
    asker.clipName = "slide";
    engine().runFrames(4);
    EXPECT_EQ(asker.seen, (std::vector<float>{0.0f, 0.125f, 0.25f, 0.375f}));

    asker.clipName = "lift";  // stops slide, lift from its start
    asker.seen.clear();
    engine().runFrames(2);
    EXPECT_EQ(asker.seen, (std::vector<float>{0.0f, 0.125f}));
    EXPECT_FALSE(anim_->isPlaying("slide"));
    EXPECT_EQ(anim_->state("slide")->time, 0.0f);

    asker.clipName = "slide";  // was stopped: from its beginning again
    asker.seen.clear();
    engine().runFrames(2);
    EXPECT_EQ(asker.seen, (std::vector<float>{0.0f, 0.125f}));
    EXPECT_FALSE(anim_->isPlaying("lift"));
}

TEST_F(AnimationTest, SpeedScalesTheClock) {
    struct Case {
        float speed;
        float time;
    };
    for (const Case c : {Case{2.0f, 0.5f}, Case{0.5f, 0.125f}, Case{0.0f, 0.0f}}) {
        anim_->stop();
        anim_->play("slide");
        anim_->state("slide")->speed = c.speed;
        engine().runFrames(2);
        EXPECT_FLOAT_EQ(anim_->state("slide")->time, c.time) << "speed " << c.speed;
        EXPECT_NEAR(hero_->transform().localPosition().x, 8 * c.time, 1e-4f) << "speed " << c.speed;
    }
}

TEST_F(AnimationTest, WrapModesAtTheEndOfTheClip) {
    struct Case {
        const char* clip;
        float normalized;  // after 10 frames (1.25 s)
        bool playing;
        const char* part;
        Vec3 position;
        Vec3 scale;
    };
    const Case cases[] = {
        // loop: time goes on past 1, the pose starts over (8 * 0.25)
        {"slide", 1.25f, true, "", Vec3(2, 0, 0), Vec3(1)},
        // once: stops and rewinds at its end, leaving its last pose
        {"lift", 0.0f, false, "Body", Vec3(0, 4, 0), Vec3(1)},
        // clamp forever: holds the last pose and keeps playing
        {"grow", 2.5f, true, "Body/Arm", Vec3(0.5f, 0, 0), Vec3(3)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(anim_->play(c.clip));
        engine().runFrames(10);
        const AnimationState* s = anim_->state(c.clip);
        EXPECT_FLOAT_EQ(s->normalizedTime, c.normalized) << c.clip;
        EXPECT_EQ(anim_->isPlaying(c.clip), c.playing) << c.clip;
        SceneObject* part = *c.part ? hero_->transform().find(c.part) : hero_;
        expectVec(part->transform().localPosition(), c.position, c.clip);
        expectVec(part->transform().localScale(), c.scale, c.clip);
    }
    EXPECT_NEAR(yawDegrees(arm().transform().localRotation()), 90.0f, 1e-3f);
}

TEST_F(AnimationTest, OnceClipPassesItsKeysLinearly) {
    anim_->play("lift");
    const float expectedY[] = {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};
    for (float y : expectedY) {
        engine().tick();
        EXPECT_NEAR(body().transform().localPosition().y, y, 1e-4f);
    }
    // The frame after the one that reached the end reads the end, and asking to play it then
    // does not start it over; the next sample stops and rewinds it, keeping the last pose.
    EXPECT_TRUE(anim_->isPlaying("lift"));
    EXPECT_FLOAT_EQ(anim_->state("lift")->normalizedTime, 1.0f);
    anim_->play("lift");
    EXPECT_FLOAT_EQ(anim_->state("lift")->normalizedTime, 1.0f);
    engine().tick();
    EXPECT_FALSE(anim_->isPlaying("lift"));
    EXPECT_FLOAT_EQ(anim_->state("lift")->normalizedTime, 0.0f);
    EXPECT_NEAR(body().transform().localPosition().y, 4.0f, 1e-4f);
    // Stopped now: a new play starts from the beginning.
    anim_->play("lift");
    engine().tick();
    EXPECT_NEAR(body().transform().localPosition().y, 0.5f, 1e-4f);
}

TEST_F(AnimationTest, CrossFadeBlendsByWeightThenStopsTheOthers) {
    for (bool everyFrame : {false, true}) {
        SCOPED_TRACE(everyFrame ? "asked every frame" : "asked once");
        anim_->play("left");
        engine().tick();
        expectVec(hero_->transform().localPosition(), Vec3(-2, 0, 0), "left alone");
        anim_->crossFade("right", 0.5f);
        for (int k = 1; k <= 4; ++k) {
            if (everyFrame && k > 1) anim_->crossFade("right", 0.5f);
            engine().tick();
            EXPECT_FLOAT_EQ(anim_->state("right")->weight, 0.25f * k);
            EXPECT_NEAR(hero_->transform().localPosition().x, -2.0f + k, 1e-4f) << "frame " << k;
            EXPECT_EQ(anim_->isPlaying("left"), k < 4) << "frame " << k;
            if (k == 2) {
                EXPECT_NEAR(yawDegrees(hero_->transform().localRotation()), 45.0f, 1e-3f);
            }
        }
        EXPECT_NEAR(yawDegrees(hero_->transform().localRotation()), 90.0f, 1e-3f);
        EXPECT_FLOAT_EQ(anim_->state("right")->time, 4 * kDt);  // started from its beginning
        EXPECT_EQ(anim_->state("left")->time, 0.0f);
    }
    // A fade to the clip already playing keeps its time.
    anim_->crossFade("right", 0.5f);
    engine().tick();
    EXPECT_FLOAT_EQ(anim_->state("right")->time, 5 * kDt);
}

TEST_F(AnimationTest, DisabledPlayerFreezesThePose) {
    engine().runFrames(2);
    const Vec3 frozen = hero_->transform().localPosition();
    anim_->setEnabled(false);
    engine().runFrames(3);
    EXPECT_EQ(hero_->transform().localPosition(), frozen);
    EXPECT_FLOAT_EQ(anim_->state("slide")->time, 2 * kDt);
    EXPECT_TRUE(anim_->isPlaying("slide"));
    anim_->setEnabled(true);  // carries on, does not start over
    engine().tick();
    EXPECT_FLOAT_EQ(anim_->state("slide")->time, 3 * kDt);
    EXPECT_NEAR(hero_->transform().localPosition().x, 3.0f, 1e-4f);
}

TEST_F(AnimationTest, WrittenTimesMoveThePlayhead) {
    engine().runFrames(4);
    AnimationState* s = anim_->state("slide");
    s->normalizedTime = 0.0f;
    engine().tick();
    EXPECT_FLOAT_EQ(s->time, kDt);
    s->time = 0.75f;
    engine().tick();
    EXPECT_FLOAT_EQ(s->normalizedTime, 0.875f);
    EXPECT_NEAR(hero_->transform().localPosition().x, 7.0f, 1e-4f);
}

TEST_F(AnimationTest, MissingAndDestroyedPartsAreSkipped) {
    LogCapture log;
    anim_->play("wave");  // Body/Hat does not exist
    engine().runFrames(4);
    EXPECT_EQ(log.count("no part 'Body/Hat'"), 1);
    EXPECT_NEAR(arm().transform().localPosition().z, 2.0f, 1e-4f);

    engine().destroy(arm());
    engine().runFrames(2);
    EXPECT_EQ(hero_->transform().find("Body/Arm"), nullptr);

    // A new arm is found when the clip starts again.
    auto& newArm = body().addChild(std::make_unique<SceneObject>("Arm"));
    anim_->stop();
    anim_->play("wave");
    engine().runFrames(2);
    EXPECT_NEAR(newArm.transform().localPosition().z, 1.0f, 1e-4f);
    EXPECT_EQ(log.count("no part 'Body/Hat'"), 1);  // said once, not per frame or per start
}

TEST_F(AnimationTest, UnknownClipNamesAreReportedOnce) {
    LogCapture log;
    EXPECT_FALSE(anim_->play("nope"));
    EXPECT_FALSE(anim_->play("nope"));
    anim_->crossFade("nope", 0.2f);
    EXPECT_EQ(log.count("no clip named 'nope'"), 1);
    EXPECT_FALSE(anim_->hasClip("nope"));
    EXPECT_THROW(anim_->state("nope"), MissingReference);
    EXPECT_TRUE(anim_->isPlaying("slide"));  // nothing else changed
}

TEST_F(AnimationTest, CopiesAnimateTheirOwnParts) {
    SceneObject& copy = engine().instantiate(*hero_);
    auto* copyAnim = copy.getComponent<Animation>();
    ASSERT_NE(copyAnim, nullptr);
    ASSERT_NE(copyAnim, anim_);
    copyAnim->play("lift");
    engine().runFrames(4);
    EXPECT_NEAR(copy.transform().find("Body")->transform().localPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(body().transform().localPosition().y, 1.0f, 1e-4f);  // the original's untouched
    EXPECT_TRUE(anim_->isPlaying("slide"));
}

TEST(AnimationClipTest, ReadsTheClipFileFormat) {
    Assets::setContentDir(std::filesystem::path(BD_TEST_FIXTURES) / "anim");
    std::string error;
    auto lift = Assets::get<AnimationClip>("clips/lift.json", error);
    ASSERT_TRUE(lift) << error;
    EXPECT_EQ(lift->name, "lift");
    EXPECT_FLOAT_EQ(lift->length, 1.0f);  // from the last key
    EXPECT_EQ(lift->wrapMode, WrapMode::Once);
    ASSERT_EQ(lift->tracks.size(), 1u);
    EXPECT_EQ(lift->tracks[0].path, "Body");
    auto slide = Assets::get<AnimationClip>("clips/slide.json", error);
    ASSERT_TRUE(slide) << error;
    EXPECT_EQ(slide->name, "slide");  // named after its file
    EXPECT_EQ(slide->wrapMode, WrapMode::Loop);
    Assets::clear();
}

TEST(AnimationClipTest, RefusesBadClipsWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"tracks": []})", "length"},
        {R"({"length": 0, "tracks": []})", "more than 0"},
        {R"({"length": 1, "wrapMode": "pingpong"})", "unknown mode 'pingpong'"},
        {R"({"tracks": [{"path": "", "position": [[0.5, 0,0,0], [0.5, 1,1,1]]}]})", "must grow"},
        {R"({"tracks": [{"path": "", "position": [[0, 0, 0]]}]})", "[time, x, y, z]"},
        {R"({"length": 1, "tracks": [{"path": "", "scale": [[2, 1,1,1]]}]})", "after the clip's length"},
        {R"({"length": 1, "loop": true})", "unknown key 'loop'"},
        {R"({"length": 1, "tracks": [{"position": [[0, 0,0,0]]}]})", "needs a \"path\""},
        {R"({"length": 1, "tracks": [{"path": "A"}, {"path": "A"}]})", "appears twice"},
        {R"({"length": 1, "tracks": [{"path": "", "rotation": [[-1, 0,0,0]]}]})", "negative"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::fromJson(nlohmann::json::parse(c.json), "x", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AnimationClipTest, SamplesBetweenKeys) {
    const std::vector<Vec3Key> keys{{0.0f, Vec3(0)}, {0.5f, Vec3(0, 2, 0)}, {1.0f, Vec3(0, 4, 0)}};
    const std::pair<float, float> table[] = {{-1.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 2.0f}, {0.75f, 3.0f}, {2.0f, 4.0f}};
    for (auto [t, y] : table) EXPECT_NEAR(ClipTrack::sample(keys, t).y, y, 1e-5f) << "t " << t;
    const std::vector<QuatKey> turn{{0.0f, math::fromEuler(Vec3(0))}, {1.0f, math::fromEuler(Vec3(0, 90, 0))}};
    EXPECT_NEAR(yawDegrees(ClipTrack::sample(turn, 0.5f)), 45.0f, 1e-3f);
    // Keys 350 and 10 are 20 degrees apart: the turn takes the short way through 0.
    const std::vector<QuatKey> wrap{{0.0f, math::fromEuler(Vec3(0, 350, 0))}, {1.0f, math::fromEuler(Vec3(0, 10, 0))}};
    EXPECT_NEAR(math::toEuler(ClipTrack::sample(wrap, 0.5f)).y, 0.0f, 1e-2f);
}

// A clip read from its file blends with the turns worked out when it was read: the very same
// rotations as the blend worked out afresh, on the short way round, the long way (keys on
// opposite sides), for keys all but equal and for equal ones.
TEST(AnimationClipTest, TurnsWorkedOutOnceBlendAsBefore) {
    const Vec3 euler[] = {Vec3(0), Vec3(0, 90, 0), Vec3(10, 200, -30), Vec3(0, 350, 0), Vec3(0, 10, 0),
                          Vec3(0, 10.001f, 0), Vec3(0, 10.001f, 0), Vec3(45, -170, 5)};
    std::vector<QuatKey> keys;
    for (size_t i = 0; i < std::size(euler); ++i) keys.push_back({0.5f * static_cast<float>(i), math::fromEuler(euler[i])});
    const std::vector<KeyTurn> turns = ClipTrack::turnsOf(keys);
    ASSERT_EQ(turns.size() + 1, keys.size());
    for (float t = -0.1f; t < 4.0f; t += 0.0173f) {
        const Quat once = ClipTrack::sample(keys, turns, t);
        const Quat afresh = ClipTrack::sample(keys, t);
        EXPECT_EQ(once, afresh) << "t " << t;
    }
}

TEST_F(AnimationTest, SceneNamingAMissingClipDoesNotLoad) {
    std::string error;
    EXPECT_FALSE(engine().loadSceneFromText(
        R"({"objects": [{"name": "X", "components": [{"type": "Animation", "clips": ["clips/absent.json"]}]}]})", "bad",
        error));
    EXPECT_NE(error.find("absent.json"), std::string::npos) << error;
}

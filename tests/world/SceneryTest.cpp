// The scenery effects: the level's sway, the hero's footsteps, the road trap, the fence lights
// and the turning quads, each on a small scene of its own.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/RunState.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/Transform.h"
#include "time/Random.h"
#include "time/Time.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/Footsteps.h"
#include "world/RotateQuads.h"
#include "world/StreetRandom.h"
#include "world/sController.h"

namespace {

class SceneryTest : public WorldFixture {
protected:
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on '" + path + "'");
        return *c;
    }
};

// ---------------------------------------------------------------- the sway

const char* const kSwayScene = R"({{"objects": [
  {{ "name": "Street", "components": [ {{ "type": "MeshRenderer", "material": "materials/street.json" }} ] }},
  {{ "name": "Other", "components": [ {{ "type": "MeshRenderer", "material": "materials/other.json" }} ] }},
  {{ "name": "Sway", "components": [ {{ "type": "sController", "moveX": {}, "moveY": {}, "distance": 42,
      "blocksMaterialList": ["materials/street.json", "materials/wall.json"] }} ] }} ]}})";

class SwayTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        for (const char* name : {"street", "wall", "other"})
            content.write(fmt::format("materials/{}.json", name),
                          R"({"shader": "bend", "floats": {"_Dist": 7}, "vectors": {"_QOffset": [0, 0, 0, 0]}})");
        useContentDir(content.path());
    }
    std::shared_ptr<Material> material(const std::string& name) {
        std::string error;
        auto m = Assets::get<Material>("materials/" + name + ".json", error);
        if (!m) throw std::runtime_error(error);
        return m;
    }
    TempDir content;
};

// Over a few full swings at several speeds and frame times, each offset stays within its
// bounds, turns back only within 0.01 of a bound, and starts out heading for the lower bounds.
TEST_F(SwayTest, OffsetsSwingBetweenTheirBoundsAndTurnNearThem) {
    struct Row {
        float moveX, moveY, speed, dt;
    };
    for (const Row& r : {Row{5, 30, 14, 1.0f / 20}, Row{35, 1, 10, 1.0f / 60}, Row{12, 9, 12, 1.0f / 144}}) {
        SCOPED_TRACE(fmt::format("moveX {} moveY {} speed {} dt {}", r.moveX, r.moveY, r.speed, r.dt));
        engine().setFixedFrameTime(r.dt);
        GenerationState::speed = r.speed;
        loadSceneText(fmt::format(fmt::runtime(kSwayScene), r.moveX, r.moveY));
        sController& s = component<sController>("Sway");
        engine().runFrames(1);
        EXPECT_LT(s.xPos, 0.0f);
        EXPECT_LT(s.yPos, 0.0f);
        int turnsX = 0, turnsY = 0;
        bool ok = s.ok, ok2 = s.ok2;
        const float lowY = -r.moveY / 3.0f;
        const float kTurn = 0.01f + 1e-5f;  // the turning distance, with float rounding of the bound
        // Enough track for at least two turns each way (the slowest, x with moveX 35, needs
        // about 100 ln 3500 + 85 ln 7000 units of speed x time).
        const int frames = static_cast<int>(1900.0f / (r.speed * r.dt));
        for (int i = 0; i < frames; ++i) {
            engine().runFrames(1);
            ASSERT_GE(s.xPos, -r.moveX);
            ASSERT_LE(s.xPos, r.moveX);
            ASSERT_GE(s.yPos, lowY);
            ASSERT_LE(s.yPos, r.moveY);
            if (s.ok != ok) {
                // ok set: it has just reached -moveX; clear: +moveX.
                ASSERT_NEAR(s.xPos, s.ok ? -r.moveX : r.moveX, kTurn) << "frame " << i;
                ++turnsX;
                ok = s.ok;
            }
            if (s.ok2 != ok2) {
                ASSERT_NEAR(s.yPos, s.ok2 ? lowY : r.moveY, kTurn) << "frame " << i;
                ++turnsY;
                ok2 = s.ok2;
            }
        }
        EXPECT_GE(turnsX, 2);
        EXPECT_GE(turnsY, 2);
        // The listed materials carry the offset and the distance; the other one is untouched.
        for (const char* name : {"street", "wall"}) {
            EXPECT_EQ(material(name)->getVector("_QOffset"), Vec4(s.xPos, s.yPos, 0.0f, 0.0f)) << name;
            EXPECT_EQ(material(name)->getFloat("_Dist"), 42.0f) << name;
        }
        EXPECT_EQ(material("other")->getVector("_QOffset"), Vec4(0.0f));
        EXPECT_EQ(material("other")->getFloat("_Dist"), 7.0f);
    }
}

// Each way eases at its own pace: one frame from rest moves x by moveX x f / 100 towards -moveX
// and y by (moveY / 3) x f / 35 towards -moveY / 3, with f = speed x frame time.
TEST_F(SwayTest, FirstStepEasesTowardsTheLowerBounds) {
    GenerationState::speed = 12;
    loadSceneText(fmt::format(fmt::runtime(kSwayScene), 10, 9));
    engine().runFrames(1);
    const sController& s = component<sController>("Sway");
    const float f = 12 * kFrameTime;
    EXPECT_FLOAT_EQ(s.xPos, -10 * f / 100);
    EXPECT_FLOAT_EQ(s.yPos, -3 * f / 35);
}

TEST_F(SwayTest, PausedTheLevelHoldsItsBend) {
    loadSceneText(fmt::format(fmt::runtime(kSwayScene), 5, 3));
    engine().runFrames(30);
    sController& s = component<sController>("Sway");
    const Vec2 held(s.xPos, s.yPos);
    const Vec4 shown = material("street")->getVector("_QOffset");
    ASSERT_NE(held.x, 0.0f);
    PauseMenuState::Pause = true;
    engine().runFrames(30);
    EXPECT_EQ(Vec2(s.xPos, s.yPos), held);
    EXPECT_EQ(material("street")->getVector("_QOffset"), shown);
    PauseMenuState::Pause = false;
    engine().runFrames(1);
    EXPECT_LT(s.xPos, held.x);
}

// ---------------------------------------------------------------- footsteps

// Four floors side by side, each 10 wide, and the hero's probe over the first.
const char* const kStepsScene = R"({"objects": [
  { "name": "Ground", "tag": "ground", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Jumper", "tag": "jumper", "position": [10, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Cart", "tag": "blocks", "position": [20, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Sacks", "tag": "koll", "position": [30, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
  { "name": "Sound", "components": [ { "type": "AudioSource", "volume": 0.5 } ] },
  { "name": "Probe", "position": [0, 0.5, 0], "components": [ { "type": "Footsteps", "AudioController": "Sound",
      "way": ["sounds/step_a.wav"], "wood": ["sounds/step_b.wav"], "material": ["sounds/step_c.wav", "sounds/coin.wav"] } ] } ]})";

class FootstepsTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        ControllerState::isGround = true;
        loadSceneText(kStepsScene);
        source = &component<AudioSource>("Sound");
        steps = &component<Footsteps>("Probe");
    }
    void moveProbeTo(float x) { object("Probe").transform().setPosition(Vec3(x, 0.5f, 0.0f)); }
    // Runs one frame; the name of the clip a step set on the source in it, or "" for none.
    std::string frame() {
        source->clip.reset();
        engine().runFrames(1);
        return source->clip ? source->clip->name : std::string();
    }
    // The clips of the steps taken over `n` frames.
    std::vector<std::string> frames(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            if (std::string c = frame(); !c.empty()) out.push_back(c);
        return out;
    }
    AudioSource* source = nullptr;
    Footsteps* steps = nullptr;
};

TEST_F(FootstepsTest, EachSurfaceHasItsOwnStepsAndOthersAreSilent) {
    struct Row {
        float x;
        const char* tag;
        std::vector<std::string> clips;  // the set a step is drawn from; empty: silent
    };
    const std::vector<Row> rows{{0, "ground", {"step_a"}},
                                {10, "jumper", {"step_b"}},
                                {20, "blocks", {"step_c", "coin"}},
                                {30, "koll", {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tag);
        moveProbeTo(r.x);
        engine().runFrames(30);  // any step on the last surface runs out
        const std::vector<std::string> taken = frames(60);
        EXPECT_EQ(steps->curMat, r.tag);
        if (r.clips.empty()) {
            EXPECT_TRUE(taken.empty());
            continue;
        }
        ASSERT_FALSE(taken.empty());
        for (const std::string& c : taken) EXPECT_NE(std::find(r.clips.begin(), r.clips.end(), c), r.clips.end()) << c;
        EXPECT_GE(source->volume, 0.95f);
        EXPECT_LE(source->volume, 1.0f);
    }
}

// Over nothing the probe keeps the surface it found last.
TEST_F(FootstepsTest, OverNothingTheLastSurfaceStaysInUse) {
    moveProbeTo(10);
    engine().runFrames(30);
    moveProbeTo(100);
    engine().runFrames(30);
    EXPECT_EQ(steps->curMat, "jumper");
    const std::vector<std::string> taken = frames(60);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.front(), "step_b");
}

// One step every 2.2 / speed seconds. A step's wait ends in the routine step of the first frame
// past it and the next step starts in the following frame's update, so the spacing lies within
// two frames above the pace.
TEST_F(FootstepsTest, PaceFollowsTheRunSpeed) {
    struct Row {
        float speed, dt;
    };
    for (const Row& r : {Row{10, 1.0f / 60}, Row{14, 1.0f / 60}, Row{14, 1.0f / 240}, Row{10, 1.0f / 20}}) {
        SCOPED_TRACE(fmt::format("speed {} dt {}", r.speed, r.dt));
        engine().setFixedFrameTime(r.dt);
        GenerationState::speed = r.speed;
        engine().runFrames(static_cast<int>(1.0f / r.dt));  // any step begun at another pace ends
        std::vector<double> times;
        for (int i = 0; i < static_cast<int>(3.0f / r.dt); ++i)
            if (!frame().empty()) times.push_back(Time::time());
        const double pace = 2.2 / r.speed;
        ASSERT_GE(times.size(), 5u);
        for (size_t i = 1; i < times.size(); ++i) {
            const double gap = times[i] - times[i - 1];
            EXPECT_GE(gap, pace - 1e-4);
            EXPECT_LE(gap, pace + 2 * r.dt + 1e-4);
        }
        EXPECT_FLOAT_EQ(steps->runSpeed, r.speed);
    }
}

// In the air, rolling or sliding, or dead, no step starts; the first frame back on the
// ground with the last step over starts one.
TEST_F(FootstepsTest, NoStepsInTheAirRollingFlyingOrDead) {
    struct Row {
        const char* what;
        bool* flag;
        bool value;
    };
    for (const Row& r : {Row{"in the air", &ControllerState::isGround, false}, Row{"rolling", &ControllerState::crouch, true},
                         Row{"dead", &ControllerState::die, true},
                         // isGround stays set through a flight on the carpet
                         Row{"flying", &ControllerState::jPuck, true}}) {
        SCOPED_TRACE(r.what);
        *r.flag = r.value;
        engine().runFrames(30);
        EXPECT_TRUE(frames(60).empty());
        EXPECT_TRUE(steps->steps);
        EXPECT_EQ(steps->crouch, ControllerState::crouch);
        *r.flag = !r.value;
        EXPECT_EQ(frame(), "step_a");
    }
}

// ---------------------------------------------------------------- the road trap

// A road piece with its trap, a hero on the hero's layer and a cart on the default one.
const char* const kTrapScene = R"({{"objects": [
  {{ "name": "Piece", "position": [0, 0, 0], "components": [
      {{ "type": "BoxCollider", "size": [2, 0.2, 2] }},
      {{ "type": "BonusRoadDown", "parentTran": "Piece", "percentPlay": {}, "timeFall": [0.25, 0.25],
        "timeDownStart": 0.25, "timeDownEnd": 0.5, "timeDownTrap": 1 }} ] }},
  {{ "name": "Hero", "layer": "Runa-Hero", "position": [50, 0, 0], "components": [ {{ "type": "SphereCollider", "radius": 0.5 }} ] }},
  {{ "name": "Cart", "position": [60, 0, 0], "components": [ {{ "type": "SphereCollider", "radius": 0.5 }} ] }} ]}})";

class TrapTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        Layers::setNames({"Default", "Runa-Hero"});
        // Frame times and phase lengths that add up exactly.
        engine().setFixedFrameTime(1.0f / 16.0f);
    }
    void load(int percentPlay) {
        loadSceneText(fmt::format(fmt::runtime(kTrapScene), percentPlay));
        trap = &component<BonusRoadDown>("Piece");
        engine().runFrames(1);
    }
    void hitBy(const std::string& who) {
        Collision c;
        c.collider = object(who).getComponent<Collider>();
        trap->onCollisionEnter(c);
    }
    float height() { return object("Piece").transform().position().y; }
    BonusRoadDown* trap = nullptr;
};

// The whole sequence frame by frame: dip 0.25 s at 16, rise 0.5 s at 8, wait 0.25 s, drop 1 s at
// 70, each phase change on the frame after its time is used up, which moves nothing.
TEST_F(TrapTest, HeroSetsOffDipRiseWaitDropInTurn) {
    load(100);
    hitBy("Hero");
    EXPECT_TRUE(trap->statusRun);
    struct Phase {
        const char* name;
        int frames;   // frames that move the piece
        float speed;  // units per second, up positive
    };
    float expected = 0.0f;
    for (const Phase& p : {Phase{"dip", 4, -16}, Phase{"rise", 8, 8}}) {
        SCOPED_TRACE(p.name);
        for (int i = 0; i < p.frames; ++i) {
            engine().runFrames(1);
            expected += p.speed / 16.0f;
            ASSERT_FLOAT_EQ(height(), expected) << "frame " << i;
        }
        engine().runFrames(1);  // the change of phase
        EXPECT_FLOAT_EQ(height(), expected);
    }
    EXPECT_FLOAT_EQ(height(), 0.0f);  // back where it was
    EXPECT_FALSE(trap->startRunStart || trap->startRunEnd || trap->startRunTrap);
    // The wait: StartTrap comes 0.25 s after the rise ended.
    engine().runFrames(3);
    EXPECT_FALSE(trap->GetStatusTrap());
    EXPECT_FLOAT_EQ(height(), 0.0f);
    engine().runFrames(1);
    EXPECT_TRUE(trap->GetStatusTrap());
    for (int i = 0; i < 16; ++i) {
        engine().runFrames(1);
        expected -= 70.0f / 16.0f;
        ASSERT_NEAR(height(), expected, 1e-3f) << "drop frame " << i;
    }
    engine().runFrames(1);
    EXPECT_FALSE(trap->GetStatusTrap());
    engine().runFrames(20);
    EXPECT_NEAR(height(), -70.0f, 1e-3f);  // spent: it stays down
}

TEST_F(TrapTest, OnlyTheHeroSetsItOffAndOnlyAsOftenAsTheChanceSays) {
    struct Row {
        int percentPlay;
        const char* who;
        bool setsOff;
    };
    for (const Row& r : {Row{100, "Hero", true}, Row{0, "Hero", false}, Row{100, "Cart", false}}) {
        SCOPED_TRACE(fmt::format("{} at {}%", r.who, r.percentPlay));
        load(r.percentPlay);
        for (int i = 0; i < 50 && !trap->statusRun; ++i) hitBy(r.who);
        EXPECT_EQ(trap->statusRun, r.setsOff);
        engine().runFrames(2);
        EXPECT_EQ(height() < 0.0f, r.setsOff);
    }
}

// A number is drawn for every contact while armed, the cart's too, from the trap's own chances
// (seeded from the street as it is armed): whether the hero's hit sets it off at 50 % follows
// from how many contacts came first, and no contact moves the street's next draw.
TEST_F(TrapTest, EveryContactWhileArmedDrawsTheChanceFromTheTrapsOwn) {
    int setOff = 0;
    for (int carts = 0; carts < 12; ++carts) {
        SCOPED_TRACE(fmt::format("{} carts first", carts));
        StreetRandom::stream().seed(7);
        RandomStream street = StreetRandom::stream();
        RandomStream chances(street.bits());
        for (int i = 0; i < carts; ++i) (void)chances.range(0, 100);
        const bool expected = chances.range(0, 100) < 50;
        load(50);
        for (int i = 0; i < carts; ++i) hitBy("Cart");
        Random::seed(99);  // what the shared generator gives has no say
        hitBy("Hero");
        EXPECT_EQ(trap->statusRun, expected);
        setOff += trap->statusRun;
        EXPECT_EQ(StreetRandom::stream().bits(), street.bits()) << "a contact drew from the street";
    }
    // Both outcomes came up, so the count of contacts before the hero's did choose.
    EXPECT_GT(setOff, 0);
    EXPECT_LT(setOff, 12);
}

// A second hit while the sequence runs or once it is spent does nothing; enabling the piece
// again arms it (and forgets a pending drop).
TEST_F(TrapTest, ArmedAgainOnlyWhenEnabledAgain) {
    load(100);
    hitBy("Hero");
    engine().runFrames(3);  // dipping
    hitBy("Hero");
    EXPECT_EQ(trap->runStart, 3.0f / 16.0f);
    engine().runFrames(12);  // the rise has ended, the drop is pending
    ASSERT_FALSE(trap->startRunEnd);
    ASSERT_FALSE(trap->GetStatusTrap());
    object("Piece").setActive(false);
    object("Piece").setActive(true);
    EXPECT_FALSE(trap->statusRun);
    engine().runFrames(20);
    EXPECT_FALSE(trap->GetStatusTrap()) << "the pending drop was cancelled";
    EXPECT_FLOAT_EQ(height(), 0.0f) << "it rests where the rise left it";
    hitBy("Hero");
    EXPECT_TRUE(trap->startRunStart);
    engine().runFrames(40);  // dip, rise, wait and drop: spent
    ASSERT_TRUE(trap->statusRun);
    ASSERT_FALSE(trap->startRunStart || trap->startRunEnd || trap->startRunTrap);
    const float spent = height();
    hitBy("Hero");
    engine().runFrames(10);
    EXPECT_EQ(height(), spent);
}

// The real contact: a falling body on the hero's layer sets the trap off, one on another layer
// does not.
TEST_F(TrapTest, TheHerosBodyLandingOnThePieceSetsItOff) {
    for (const char* layer : {"Runa-Hero", "Default"}) {
        SCOPED_TRACE(layer);
        loadSceneText(fmt::format(R"({{"objects": [
          {{ "name": "Piece", "components": [ {{ "type": "BoxCollider", "size": [2, 0.2, 2] }},
              {{ "type": "BonusRoadDown", "parentTran": "Piece" }} ] }},
          {{ "name": "Runner", "layer": "{}", "position": [0, 1, 0], "components": [
              {{ "type": "Rigidbody", "mass": 1 }}, {{ "type": "SphereCollider", "radius": 0.4 }} ] }} ]}})",
                                  layer));
        engine().runFrames(16);
        EXPECT_EQ(component<BonusRoadDown>("Piece").statusRun, std::string(layer) == "Runa-Hero");
    }
}

// ---------------------------------------------------------------- fence lights

TEST_F(SceneryTest, FenceLightRunsGreenYellowRedOrSkipsYellow) {
    TempDir content;
    for (const char* name : {"red", "green", "yellow"}) content.write(fmt::format("materials/{}.json", name), "{}");
    useContentDir(content.path());
    struct Row {
        bool yellow;
        std::vector<std::string> cycle;
    };
    for (const Row& r : {Row{true, {"green", "yellow", "red", "green", "yellow", "red", "green"}},
                         Row{false, {"green", "red", "green", "red", "green"}}}) {
        SCOPED_TRACE(r.yellow ? "with yellow" : "without yellow");
        loadSceneText(fmt::format(R"({{"objects": [ {{ "name": "Light", "components": [
            {{ "type": "MeshRenderer", "mesh": "sphere", "material": "materials/red.json" }},
            {{ "type": "ChangeLightFence", "lightRed": "materials/red.json", "lightGreen": "materials/green.json",
              "lightYellow": {} }} ] }} ]}})",
                                  r.yellow ? R"("materials/yellow.json")" : "null"));
        const MeshRenderer& mesh = component<MeshRenderer>("Light");
        std::string error;
        auto nameOf = [&](const std::shared_ptr<Material>& m) {
            for (const char* name : {"red", "green", "yellow"})
                if (m == Assets::get<Material>(fmt::format("materials/{}.json", name), error)) return std::string(name);
            return std::string("?");
        };
        std::vector<std::string> seen;
        std::vector<double> at;
        std::shared_ptr<Material> last = mesh.material;
        const double started = Time::time();
        while (seen.size() < r.cycle.size() && Time::time() - started < 120) {
            engine().runFrames(1);
            if (mesh.material != last) {
                last = mesh.material;
                seen.push_back(nameOf(last));
                at.push_back(Time::time());
            }
        }
        EXPECT_EQ(seen, r.cycle);
        // The first change 5 to 10 s after start, each later one 5 to 10 s after the one before.
        ASSERT_FALSE(at.empty());
        EXPECT_GE(at[0] - started, 5.0 - kFrameTime);
        EXPECT_LE(at[0] - started, 10.0 + 2 * kFrameTime);
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], 5.0 - 1e-6);
            EXPECT_LE(at[i] - at[i - 1], 10.0 + 2 * kFrameTime);
        }
        const ChangeLightFence& light = component<ChangeLightFence>("Light");
        EXPECT_EQ(light.lightRedNow, seen.back() == "red");
    }
}

// ---------------------------------------------------------------- turning quads

// speedRotate degrees per second about the object's own z axis, turned per physics step
// whatever the frame time.
TEST_F(SceneryTest, QuadsTurnAboutTheirOwnZAxis) {
    for (float dt : {1.0f / 20, 1.0f / 60, 1.0f / 240}) {
        SCOPED_TRACE(dt);
        engine().setFixedFrameTime(dt);
        loadSceneText(R"({"objects": [ { "name": "Star", "rotation": [0, 90, 0], "components": [
            { "type": "RotateQuads", "speedRotate": 45 } ] } ]})");
        engine().runFrames(1);  // started
        const Quat start = object("Star").transform().rotation();
        const double from = Time::time();
        engine().runSeconds(1.5);
        const double elapsed = Time::time() - from;
        const Quat turn = glm::inverse(start) * object("Star").transform().rotation();
        EXPECT_NEAR(turn.x, 0.0f, 1e-5f);
        EXPECT_NEAR(turn.y, 0.0f, 1e-5f);
        const float degrees = glm::degrees(2.0f * std::atan2(turn.z, turn.w));
        // Within one physics step's turn of 45 degrees per second.
        EXPECT_NEAR(degrees, 45.0 * elapsed, 45.0f * Time::fixedDeltaTime() + 1e-3f);
    }
}

}  // namespace

// The list may change while the level runs: a material put in another's place takes the bend
// from the next frame on, and the one taken out keeps what it last had.
TEST_F(SwayTest, AMaterialSwappedIntoTheListTakesTheBend) {
    loadSceneText(fmt::format(fmt::runtime(kSwayScene), 5, 3));
    engine().runFrames(10);
    sController& s = component<sController>("Sway");
    const Vec4 wallBefore = material("wall")->getVector("_QOffset");
    s.blocksMaterialList[1] = material("other");
    engine().runFrames(5);
    EXPECT_EQ(material("other")->getVector("_QOffset"), Vec4(s.xPos, s.yPos, 0.0f, 0.0f));
    EXPECT_EQ(material("other")->getFloat("_Dist"), 42.0f);
    EXPECT_EQ(material("wall")->getVector("_QOffset"), wallBefore);
    s.blocksMaterialList.pop_back();
    engine().runFrames(5);
    EXPECT_EQ(material("street")->getVector("_QOffset"), Vec4(s.xPos, s.yPos, 0.0f, 0.0f));
    EXPECT_NE(material("other")->getVector("_QOffset"), material("street")->getVector("_QOffset"));
}

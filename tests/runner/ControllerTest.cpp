#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include <SDL2/SDL_mixer.h>

#include "../platform/prefs/PrefsTestDir.h"
#include "RunnerFixture.h"
#include "anim/Animation.h"
#include "app/Engine.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "core/ComfortSettings.h"
#include "core/SPrefs.h"
#include "core/StoreSettings.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "time/Random.h"

namespace {

// 1/64 s frames: the windows close after a whole number of frames with no rounding (0.3 s after
// 20 frames, 1 s after 64, 0.5 s after 32).
constexpr float kDt = 1.0f / 64.0f;
constexpr float kLane = 2.0f;  // DistSwipe of the test hero

// What the hero stands on, and whether he floats (no gravity) above it instead.
struct HeroScene {
    std::string groundTag = "ground";
    // sceneJson adds 0.05, because the sphere collider ends 0.05 below the pivot (0.45 - 0.5): at
    // 0 the hero starts just touching the floor instead of inside it.
    float heroY = 0.0f;        // pivot height above the floor's top
    bool gravity = true;
    bool keyboard = true;
    bool withGuardAndCoinSource = true;
    std::string extraObjects;  // more objects, each followed by a comma
};

std::string sceneJson(const HeroScene& s) {
    const std::string guard = s.withGuardAndCoinSource ? R"(
        {"name": "Guard", "tag": "Guard"},
        {"name": "CoinSound", "tag": "coinrot", "components": [{"type": "AudioSource"}]},)"
                                                       : "";
    // The values are pasted in unescaped, so tags must be plain words and extraObjects must end in
    // a comma to keep the list valid. The floor, one unit high around -0.5, has its top at 0. The
    // lamp starts at 3 so that the start's switching it off can be seen. The Controller's
    // references are names or paths such as Hero/RayCast and must match the objects above.
    return R"({"objects": [
        {"name": "Floor", "tag": ")" + s.groundTag + R"(", "position": [0, -0.5, 0], "scale": [20, 1, 400],
         "components": [{"type": "BoxCollider"}]},
        {"name": "Lamp", "components": [{"type": "Light", "kind": "point", "intensity": 3}]},
        {"name": "Carpet", "children": [{"name": "CarpetModel", "components": [{"type": "MeshRenderer"}]}]},
        {"name": "Magnet1"}, {"name": "Magnet2"}, {"name": "Results"},
        {"name": "BootL"}, {"name": "BootR"}, {"name": "Revive"}, {"name": "ReviveBG"},
        {"name": "PauseButton", "tag": "pauseMenu"},
        {"name": "Footsteps", "tag": "footsteps", "components": [{"type": "AudioSource"}]},
        {"name": "Music", "tag": "gameManager", "components": [{"type": "AudioSource"}]},)" +
           guard + s.extraObjects + R"(
        {"name": "Hero", "position": [0, )" + std::to_string(s.heroY + 0.05f) + R"(, 0], "children": [
            {"name": "RayCast", "position": [0, 0.7, 0.1]}, {"name": "DieRayUp", "position": [0, 1.3, 0.25]},
            {"name": "DieRayDown", "position": [0, 0.35, 0.25]}], "components": [
            {"type": "Rigidbody", "mass": 3, "useGravity": )" + (s.gravity ? "true" : "false") + R"(},
            {"type": "CapsuleCollider", "center": [0, 0.95, 0], "radius": 0.3, "height": 2},
            {"type": "SphereCollider", "center": [0, 0.45, 0], "radius": 0.5},
            )" + heroAnimationComponents(1.0f) + R"(,
            {"type": "Controller", "DistSwipe": 2, "jumpVelocity": [0, 7, 0], "keyboard": )" +
           (s.keyboard ? "true" : "false") + R"(,
             "swipeSound": "sounds/music.wav", "l1": "Lamp", "kover": "Carpet", "magObj": "Magnet1",
             "magObj2": "Magnet2", "gameOv": "Results", "raycast": "Hero/RayCast",
             "dieRaycastUp": "Hero/DieRayUp", "dieRaycastDown": "Hero/DieRayDown",
             "coinSound": "sounds/coin.wav", "boteSound": "sounds/bote.wav", "magnetSound": "sounds/magnet.wav",
             "jetSound": "sounds/jet.wav", "x2Sound": "sounds/x2.wav", "dieSound": "sounds/die.wav",
             "prefCoinDie": {"template": "templates/effects/coinDie.json"},
             "prefBoteDie": {"template": "templates/effects/boteDie.json"},
             "prefx2Die": {"template": "templates/effects/powerDie.json"},
             "prefMagnitDie": {"template": "templates/effects/magnetDie.json"},
             "prefJpuckDie": {"template": "templates/effects/jetDie.json"},
             "playerDie": {"template": "templates/effects/playerDie.json"},
             "botLeft": "BootL", "botRight": "BootR", "koverGo": "Carpet/CarpetModel",
             "KoverText1": "textures/kover1.png", "KoverText2": "textures/kover2.png",
             "KoverText3": "textures/kover3.png", "saveButton": "Revive", "saveButtonBG": "ReviveBG"}
        ]}
    ]})";
}

class ControllerTest : public RunnerFixture {
protected:
    PrefsTestDir saves;
    // Borrowed from the current scene and fetched anew by load; a test that loads twice must not
    // go on using pointers copied before the second load.
    SceneObject* hero = nullptr;
    Controller* c = nullptr;
    AnimationManager* anim = nullptr;
    Rigidbody* body = nullptr;

    // Brings up the systems the hero touches, then a save store in this test's own directory. The
    // store settings and a fixed device id are in place before the store opens. The seed makes
    // random draws repeat from run to run. After a failed ASSERT here the framework skips the test
    // body but still runs TearDown.
    void SetUp() override {
        RunnerFixture::SetUp();
        engine().setFixedFrameTime(kDt);
        AppOptions options;
        options.headless = true;
        installInput(engine(), options);
        installPhysics(engine(), options);
        installAnimation(engine(), options);
        installAudio(engine(), options);
        Input::reset();
        AudioListener::reset();
        Random::seed(7);
        std::string error;
        const auto settings = StoreSettings::load(sourceContentDir(), error);
        ASSERT_TRUE(settings) << error;
        SPrefs::configure(*settings);
        DeviceId::setForTest("runner-test-device");
        PrefStore::open(saves.path);
    }
    // The store closes first and the base class goes last, the reverse of SetUp. Input and
    // listener state is static and would otherwise reach the next test.
    void TearDown() override {
        PrefStore::close();
        Input::reset();
        AudioListener::reset();
        RunnerFixture::TearDown();
    }

    // Loads the scene and runs its first frame (the set-up, then one hero frame).
    void load(const HeroScene& s = {}) {
        loadSceneText(sceneJson(s), "hero scene");
        hero = engine().find("Hero");
        ASSERT_NE(hero, nullptr);
        c = hero->getComponent<Controller>();
        anim = hero->getComponent<AnimationManager>();
        body = hero->getComponent<Rigidbody>();
        ASSERT_NE(c, nullptr);
        // This counts as one hero frame, so running timers have already moved by 1/64 s when load
        // returns.
        engine().tick();
    }
    // Loads and lets the hero settle on what he stands on.
    void loadStanding(const HeroScene& s = {}) {
        // The ten frames below give the ground probe time to report the floor. The scene needs a
        // groundTag that counts as ground, such as ground or blocks; with koll or otherblock the
        // assertion fails.
        load(s);
        engine().runFrames(10);
        ASSERT_TRUE(Controller::isGround);
    }

    void tick(int n = 1) { engine().runFrames(n); }
    std::string state() const { return stateName(*anim); }

    // One finger down, moved, lifted: three frames.
    void swipe(Vec2 from, Vec2 to, int finger = 0) {
        // Each step gets a tick of its own, so down, move and up arrive in different frames. The
        // Controller acts in the second one; the third, with the finger lifted, clears hasSwiped
        // and initialTouch.
        InputInjector::touchDown(finger, from);
        tick();
        InputInjector::touchMove(finger, to);
        tick();
        InputInjector::touchUp(finger, to);
        tick();
    }
    void holdKeyFrames(Key k, int frames) {
        InputInjector::keyDown(k);
        tick(frames);
        InputInjector::keyUp(k);
        tick();
    }

    // Volumes (0..128) of the swipe sounds playing now.
    std::vector<int> swipeSounds() const {
        // A mixer channel counts when it is playing and holds the swipe clip's chunk. Asking for
        // the volume with -1 reads it without changing it. Finished sounds drop out, so counts are
        // compared over short spans. The result is empty when there is no audio system or no clip.
        std::vector<int> v;
        AudioSystem* sys = AudioSystem::current();
        if (!sys || !c->swipeSound) return v;
        for (int ch = 0; ch < sys->channelCount(); ++ch)
            if (Mix_Playing(ch) && Mix_GetChunk(ch) == c->swipeSound->chunk()) v.push_back(Mix_Volume(ch, -1));
        return v;
    }
    size_t soundCount() const { return swipeSounds().size(); }
    // Closes every window, as after a long quiet moment.
    void closeWindows() {
        // swiped and timer are the lane-change window, swiped2 and timer2 the jump window. A
        // crouch and its timer3 are left alone.
        c->swiped = false;
        c->timer = 0.0f;
        Controller::swiped2 = false;
        c->timer2 = 0.0f;
    }
};

// ---- scene start ----

TEST_F(ControllerTest, SceneStartResetsTheRunAndReadsTheSaves) {
    // The saves get different numbers within each group, so a value read from the wrong key shows.
    // The statics below are set to what an earlier run could leave; the start must read the first
    // and wipe the second, crouch excepted.
    SPrefs::SetInt(SaveKeys::acoin, 250);
    SPrefs::SetInt(SaveKeys::abook, 3);
    SPrefs::SetInt(SaveKeys::avaza, 4);
    SPrefs::SetInt(SaveKeys::azmey, 5);
    SPrefs::SetInt(SaveKeys::amedal, 6);
    SPrefs::SetInt(SaveKeys::adudka, 7);
    SPrefs::SetInt(SaveKeys::m_LvL, 1);
    SPrefs::SetInt(SaveKeys::k_LvL, 2);
    SPrefs::SetInt(SaveKeys::d_LvL, 3);
    SPrefs::SetInt(SaveKeys::b_LvL, 4);
    // What the last run left behind.
    Controller::roundLife = 2;
    Controller::coinCount = 99;
    Controller::die = Controller::lifesave = Controller::jPuck = true;
    Controller::botOn = Controller::x2On = Controller::magnetOn = true;
    Controller::timer4 = Controller::timer5 = Controller::timer7 = 3.0f;
    Controller::guardGo = false;
    Controller::crouch = true;  // kept: clears itself 0.5 s into the run
    Physics::setGravity(Vec3(0.0f, -9.81f, 0.0f));

    load();
    EXPECT_EQ(Controller::coinsAll, 250);
    EXPECT_EQ(c->BookCount, 3);
    EXPECT_EQ(c->VazaCount, 4);
    EXPECT_EQ(c->ZmeyCount, 5);
    EXPECT_EQ(c->MedalCount, 6);
    EXPECT_EQ(c->DudkaCount, 7);
    EXPECT_EQ(c->mgn, 1);
    EXPECT_EQ(c->kvr, 2);
    EXPECT_EQ(c->x2t, 3);
    EXPECT_EQ(c->bts, 4);
    EXPECT_EQ(Controller::roundLife, 0);
    EXPECT_EQ(Controller::coinCount, 0);
    EXPECT_FALSE(Controller::die || Controller::lifesave || Controller::jPuck);
    EXPECT_FALSE(Controller::botOn || Controller::x2On || Controller::magnetOn);
    EXPECT_EQ(Controller::timer4 + Controller::timer5 + Controller::timer7, 0.0f);
    EXPECT_TRUE(Controller::guardGo);
    EXPECT_TRUE(Controller::crouch);
    EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -15.0f, 0.0f));
    EXPECT_EQ(engine().find("Lamp")->getComponent<Light>()->intensity, 0.0f);
    for (const char* hidden : {"Carpet", "Magnet1", "Magnet2", "Results"})
        EXPECT_FALSE(engine().find(hidden)->activeSelf()) << hidden;
    EXPECT_EQ(c->pauseButton.get(), engine().find("PauseButton"));
    EXPECT_EQ(c->fs.get(), engine().find("Footsteps")->getComponent<AudioSource>());
    EXPECT_EQ(c->bg.get(), engine().find("Music")->getComponent<AudioSource>());
    EXPECT_EQ(c->am.get(), engine().find("CoinSound")->getComponent<AudioSource>());
    EXPECT_EQ(c->guarde.get(), engine().find("Guard"));
    EXPECT_EQ(c->animationManager.get(), anim);
    EXPECT_TRUE(c->sc->enabled());
    // With load's own frame that makes 33 hero frames, past the 32 that 0.5 s take.
    tick(32);
    EXPECT_FALSE(Controller::crouch);  // the carried crouch ran out
}

// The tags Guard and coinrot find nothing here. Their fields stay empty handles that test false,
// while fs, whose object is present, is filled.
TEST_F(ControllerTest, AMissingTaggedObjectLeavesItsFieldEmpty) {
    LogCapture log;
    HeroScene s;
    s.withGuardAndCoinSource = false;
    load(s);
    tick(5);
    EXPECT_FALSE(c->guarde);
    EXPECT_FALSE(c->am);
    EXPECT_TRUE(c->fs);
    EXPECT_EQ(log.count("Error in"), 0);  // nothing uses them in this frame yet
}

// ---- touch swipes ----

struct SwipeCase {
    const char* name;
    Vec2 move;  // finger movement in pixels, y up
    const char* result;  // "none", "left", "right", "roll", "jump"
};
// Test listings show the case's name rather than its bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class Swipes : public ControllerTest, public ::testing::WithParamInterface<SwipeCase> {};

// Starts in the middle lane, so left gives -2 and right 2. Exactly 20 pixels are not enough, and
// the length counts, not one axis: (-14, 14) is 19.8 and does nothing, (15, 15) is 21.2 and acts.
// Sideways wins only when the x part is the larger, as in (-22, 21); equal parts go to roll or
// jump.
TEST_P(Swipes, TheFirstMovementLongerThan20PixelsDecides) {
    const SwipeCase& sc = GetParam();
    loadStanding();
    const Vec2 from(270.0f, 480.0f);
    swipe(from, from + sc.move);
    const std::string r = sc.result;
    EXPECT_EQ(c->sw, r == "left" ? -kLane : r == "right" ? kLane : 0.0f) << sc.name;
    EXPECT_EQ(Controller::crouch, r == "roll") << sc.name;
    EXPECT_EQ(Controller::swiped2, r == "jump") << sc.name;
    // The length is stored for a movement that is too short as well, and the lift in the third
    // frame leaves it in place.
    EXPECT_FLOAT_EQ(c->distance, std::sqrt(sc.move.x * sc.move.x + sc.move.y * sc.move.y)) << sc.name;
    EXPECT_FALSE(c->hasSwiped);  // the touch ended
    EXPECT_EQ(c->initialTouch.position, Vec2(0.0f)) << sc.name;
}

INSTANTIATE_TEST_SUITE_P(Controller, Swipes,
                         ::testing::Values(SwipeCase{"left20", {-20, 0}, "none"}, SwipeCase{"left21", {-21, 0}, "left"},
                                           SwipeCase{"right21", {21, 0}, "right"},
                                           SwipeCase{"down21", {0, -21}, "roll"}, SwipeCase{"up21", {0, 21}, "jump"},
                                           SwipeCase{"up20", {0, 20}, "none"},
                                           SwipeCase{"shortDiagonal", {-14, 14}, "none"},  // 19.8 px
                                           SwipeCase{"diagonalDownLeft", {-15, -15}, "roll"},
                                           SwipeCase{"diagonalUpRight", {15, 15}, "jump"},
                                           SwipeCase{"mostlySideways", {-22, 21}, "left"}),
                         [](const ::testing::TestParamInfo<SwipeCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerTest, TheSwipesLeastLengthFollowsTheWindowAndTheSensitivity) {
    // The phone window as made, a window twice as big, a landscape window (its shorter side
    // counts) and the setting's two ends on the phone window.
    struct Case {
        Vec2 screen;
        float sensitivity;  // < 0: never set
        float none, left;   // the longest movement that does nothing, a slightly longer one
    };
    const Case cases[] = {
        {{540, 960}, -1.0f, 20.0f, 21.0f}, {{1080, 1920}, -1.0f, 40.0f, 41.0f}, {{1280, 720}, -1.0f, 26.5f, 27.0f},
        {{540, 960}, 1.0f, 10.0f, 11.0f},  {{540, 960}, 0.0f, 40.0f, 41.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.screen.x << "x" << k.screen.y << " at " << k.sensitivity);
        if (k.sensitivity >= 0.0f) SPrefs::SetFloat(SaveKeys::swipeSens, k.sensitivity);
        else SPrefs::DeleteKey(SaveKeys::swipeSens.name);
        for (const auto& [length, lane] : {std::pair{k.none, 0.0f}, std::pair{k.left, -kLane}}) {
            loadStanding();
            Input::setScreenSize(k.screen);
            const Vec2 from(k.screen.x * 0.5f, k.screen.y * 0.5f);
            swipe(from, from - Vec2(length, 0.0f));
            EXPECT_EQ(c->sw, lane) << length << " px";
        }
    }
    SPrefs::DeleteKey(SaveKeys::swipeSens.name);
    Input::setScreenSize(Input::kDefaultScreenSize);
}

TEST_F(ControllerTest, AGamepadMovesOncePerPressOrFlick) {
    loadStanding();
    InputInjector::keyDown(Key::PadLeft);
    tick();
    InputInjector::keyUp(Key::PadLeft);
    tick(30);
    EXPECT_EQ(c->sw, -kLane);
    // A stick held over to the right, long past the lane-change window: one lane, not two.
    InputInjector::keyDown(Key::StickRight);
    tick(60);
    EXPECT_EQ(c->sw, 0.0f);
    InputInjector::keyUp(Key::StickRight);
    tick();
    InputInjector::keyDown(Key::PadB);  // B rolls
    tick();
    InputInjector::keyUp(Key::PadB);
    EXPECT_TRUE(Controller::crouch);
    tick(60);
    InputInjector::keyDown(Key::PadA);  // A jumps
    tick();
    InputInjector::keyUp(Key::PadA);
    EXPECT_TRUE(Controller::swiped2);
}

TEST_F(ControllerTest, OneTouchGivesOneSwipe) {
    loadStanding();
    InputInjector::touchDown(0, {400, 480});
    tick();
    InputInjector::touchMove(0, {390, 480});  // 10 px: measured again later
    tick();
    // A movement of 10 pixels neither uses up the touch nor moves its start, so the next one is
    // measured from 400 again.
    EXPECT_EQ(c->sw, 0.0f);
    EXPECT_FALSE(c->hasSwiped);
    InputInjector::touchMove(0, {370, 480});  // 30 px from the start: left
    tick();
    EXPECT_EQ(c->sw, -kLane);
    EXPECT_TRUE(c->hasSwiped);
    // The same finger swipes right, long after the lane-change window: nothing.
    tick(30);
    // 30 frames are past the 20 of the lane window, so it is hasSwiped that holds these movements
    // back.
    InputInjector::touchMove(0, {470, 480});
    tick();
    InputInjector::touchMove(0, {570, 480});
    tick();
    EXPECT_EQ(c->sw, -kLane);
    // A new touch swipes again.
    InputInjector::touchUp(0, {570, 480});
    tick();
    swipe({300, 480}, {340, 480});
    EXPECT_EQ(c->sw, 0.0f);
}

TEST_F(ControllerTest, AfterATouchEndsAStillMovingFingerIsMeasuredFromTheOrigin) {
    loadStanding();
    // initialTouch is one value shared by the fingers: lifting finger 0 resets it to (0, 0) while
    // finger 1 is still down.
    InputInjector::touchDown(0, {100, 500});
    InputInjector::touchDown(1, {300, 500});
    tick();
    InputInjector::touchUp(0, {100, 500});
    tick();
    EXPECT_EQ(c->initialTouch.position, Vec2(0.0f));
    // A one-pixel move of the second finger is now 300 px right and 500 px up of (0, 0): a jump.
    InputInjector::touchMove(1, {301, 500});
    tick();
    EXPECT_TRUE(Controller::swiped2);
    EXPECT_EQ(c->sw, 0.0f);
}

// ---- lanes ----

TEST_F(ControllerTest, LaneTable) {
    struct Case {
        float from;
        bool left;
        float to;
    };
    const Case cases[] = {{-kLane, true, -kLane}, {0, true, -kLane}, {kLane, true, 0},
                          {-kLane, false, 0},     {0, false, kLane}, {kLane, false, kLane}};
    loadStanding();
    for (const Case& k : cases) {
        // Without this, swiped would still be true from the row before and satisfy the last check
        // by itself.
        closeWindows();
        c->sw = k.from;
        if (k.left) c->Left();
        else c->Right();
        EXPECT_EQ(c->sw, k.to) << k.from << (k.left ? " Left" : " Right");
        EXPECT_TRUE(c->swiped) << "a lane change request always opens the window";
    }
}

TEST_F(ControllerTest, TheHeroSlidesAcrossAtTheRunSpeed) {
    loadStanding();
    c->Left();
    const float x0 = hero->transform().position().x;
    tick();
    // 10/60 of the remaining way every 60th of a second: a 64th covers 1 - (5/6)^(60/64) of it.
    const float factor = 1.0f - std::pow(5.0f / 6.0f, 60.0f * kDt);
    EXPECT_NEAR(hero->transform().position().x, x0 + (-kLane - x0) * factor, 1e-4f);
    tick(120);
    EXPECT_NEAR(hero->transform().position().x, -kLane, 1e-3f);
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-4f);
}

// A long frame goes as far as the same time in short frames would; at a speed of 60 or more a
// 60th of a second covers the whole way, and so does any frame.
TEST_F(ControllerTest, ALongFrameGoesAsFarAsTheSameTimeInShortOnes) {
    loadStanding();
    c->Right();
    engine().setFixedFrameTime(0.2f);
    tick();
    EXPECT_NEAR(hero->transform().position().x, kLane * (1.0f - std::pow(5.0f / 6.0f, 12.0f)), 1e-4f);
    for (const float dt : {0.2f, 1.0f / 60.0f, 1.0f / 240.0f}) EXPECT_FLOAT_EQ(Controller::laneEase(60.0f, dt), 1.0f) << dt;
}

// The request falls in the second of a swipe's three frames. The swipe that is ignored does not
// restart the timer: 1 + 3 + 16 = 20 frames after the first request the window is closed.
TEST_F(ControllerTest, TheLaneChangeWindowSwallowsRequestsFor03Seconds) {
    loadStanding();
    // Left in the left lane changes nothing but opens the window.
    c->sw = -kLane;
    swipe({300, 480}, {250, 480});
    EXPECT_EQ(c->sw, -kLane);
    EXPECT_TRUE(c->swiped);
    // 0.1 s later a swipe right is ignored.
    swipe({300, 480}, {350, 480});
    EXPECT_EQ(c->sw, -kLane);
    // After the window has closed (0.3 s from the first request) it is taken.
    tick(16);
    EXPECT_FALSE(c->swiped);
    swipe({300, 480}, {350, 480});
    EXPECT_EQ(c->sw, 0.0f);
}

// Starts in the right lane so that two moves are possible. The first request is taken in frame 0,
// the next when the window closes after 20 frames. A third, 20 frames later, would find him in the
// left lane and change nothing.
TEST_F(ControllerTest, AHeldKeyMovesOneLaneAtOnceAndTheNextAWindowLater) {
    loadStanding();
    c->sw = kLane;
    InputInjector::keyDown(Key::A);
    std::vector<int> changes;  // frames at which the lane changed
    float last = c->sw;
    for (int frame = 0; frame < 45; ++frame) {
        tick();
        if (c->sw != last) changes.push_back(frame);
        last = c->sw;
    }
    EXPECT_EQ(changes, (std::vector<int>{0, 20}));  // 20 frames = 0.3125 s, the first >= 0.3 s
    EXPECT_EQ(c->sw, -kLane);
}

TEST_F(ControllerTest, KeysActOnlyWhenTheKeyboardIsOn) {
    HeroScene s;
    s.keyboard = false;
    loadStanding(s);
    holdKeyFrames(Key::D, 3);
    holdKeyFrames(Key::S, 3);
    EXPECT_EQ(c->sw, 0.0f);
    EXPECT_FALSE(Controller::crouch);
    swipe({300, 480}, {350, 480});
    EXPECT_EQ(c->sw, kLane);
}

// ---- jump ----

TEST_F(ControllerTest, AJumpGivesTheVelocityChangeWhateverTheMass) {
    loadStanding();
    // The hero weighs 3, so an impulse of 7 would add only 2.33; the full 7 shows that the mass is
    // left out.
    const float vy = body->velocity().y;
    InputInjector::keyDown(Key::W);
    tick();
    EXPECT_NEAR(body->velocity().y - vy, 7.0f, 1e-3f);
    EXPECT_EQ(state(), "Jump");
    EXPECT_TRUE(Controller::swiped2);
    EXPECT_EQ(swipeSounds(), std::vector<int>{115});  // 0.9 of full volume
    // Held, the key asks again every frame; the window lets none through for a second.
    tick(40);
    // One sound after 41 held frames means one jump: the repeats fall inside the 64-frame window.
    EXPECT_EQ(soundCount(), 1u);
    EXPECT_NE(c->timer2, 0.0f);
}

// A jump that is refused still opens the jump window for a second.
struct RefusedJump {
    const char* name;
    bool grounded;
    bool flying;
    bool crouching;
};
void PrintTo(const RefusedJump& c, std::ostream* os) { *os << c.name; }

class RefusedJumps : public ControllerTest, public ::testing::WithParamInterface<RefusedJump> {};

// Each row breaks one condition of a jump: on the ground, not flying, not crouching. A refused
// request must leave velocity, state and sound alone and yet set swiped2, which shuts out good
// requests until it runs out.
TEST_P(RefusedJumps, OpenTheWindowWithoutTakingOff) {
    const RefusedJump& k = GetParam();
    HeroScene s;
    s.heroY = 2.0f;  // floating well above the floor: the ground probe never answers
    s.gravity = false;
    load(s);
    Controller::isGround = k.grounded;
    Controller::jPuck = k.flying;
    if (k.crouching) {
        c->iRoll();
        tick();  // timer3 starts counting
        ASSERT_NE(c->timer3, 0.0f);
    }
    // Read after the roll of the crouching row, whose own sound and downward push must not be
    // taken for the jump's.
    const size_t soundsBefore = soundCount();
    const float vy = body->velocity().y;
    InputInjector::keyDown(Key::W);
    tick();
    InputInjector::keyUp(Key::W);
    EXPECT_TRUE(Controller::swiped2) << k.name;
    EXPECT_FALSE(Controller::isJump) << k.name;
    EXPECT_NEAR(body->velocity().y, vy, 1e-4f) << k.name;
    EXPECT_NE(state(), "Jump") << k.name;
    EXPECT_EQ(soundCount(), soundsBefore) << k.name;
    // For that second a real jump request is ignored too.
    Controller::jPuck = false;
    Controller::isGround = true;
    // 40 + 24 = 64 frames after the request make up the one-second window. The iJump in between is
    // refused and does not lengthen it. The 40 frames also outlast the 32 of a crouch.
    tick(40);  // the crouch is over
    c->iJump();
    EXPECT_FALSE(Controller::isJump) << k.name;
    tick(24);  // 64 frames since the request: the window has closed
    EXPECT_FALSE(Controller::swiped2) << k.name;
    c->iJump();
    EXPECT_TRUE(Controller::isJump) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Controller, RefusedJumps,
                         ::testing::Values(RefusedJump{"airborne", false, false, false},
                                           RefusedJump{"flying", true, true, false},
                                           RefusedJump{"crouching", true, false, true}),
                         [](const ::testing::TestParamInfo<RefusedJump>& info) { return std::string(info.param.name); });

// While swiped2 is set the state belongs to the jump: a lane change moves sw without sound or
// animation, and a roll does its physical part and sounds but leaves the state.
TEST_F(ControllerTest, InsideTheJumpWindowLaneChangesAreSilentAndRollsKeepTheAnimation) {
    loadStanding();
    Controller::isGround = false;  // as if in the air
    c->iJump();                    // refused, opens the window
    tick();
    const std::string before = state();
    const size_t sounds = soundCount();
    c->Left();
    EXPECT_EQ(c->sw, -kLane);
    EXPECT_EQ(soundCount(), sounds);
    EXPECT_EQ(state(), before);
    // A roll still switches the colliders and pushes down, but keeps the animation.
    Controller::isGround = true;
    const float vy = body->velocity().y;
    c->iRoll();
    EXPECT_TRUE(Controller::crouch);
    // With the capsule off the sphere remains, whose top is 0.95 above the pivot (0.45 + 0.5): the
    // low body of a rolling hero.
    EXPECT_FALSE(c->cc->enabled());
    EXPECT_TRUE(c->sc->enabled());
    // The push is a velocity change of 1 downwards that shows as soon as iRoll returns, before any
    // frame has passed.
    EXPECT_NEAR(body->velocity().y, vy - 1.0f, 1e-4f);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(soundCount(), sounds + 1);  // the roll itself sounds
}

TEST_F(ControllerTest, AJumpInTheAirSwitchesToTheInAirClipAtOnce) {
    HeroScene s;
    s.heroY = 2.0f;
    s.gravity = false;
    load(s);
    Controller::isGround = true;  // left over from a walk off a block
    // iJump goes by the flag and accepts. In the next frame there is no floor under him, so the
    // state goes to JumpLoop without waiting for the take-off clip's threshold, and both flags are
    // cleared.
    c->iJump();
    EXPECT_TRUE(Controller::isJump);
    tick();
    EXPECT_EQ(state(), "JumpLoop");
    EXPECT_FALSE(Controller::isJump);
    EXPECT_FALSE(Controller::isGround);
}

// ---- roll ----

TEST_F(ControllerTest, ARollLastsHalfASecondAndBlocksJumping) {
    loadStanding();
    c->iRoll();
    EXPECT_TRUE(Controller::crouch);
    EXPECT_FALSE(c->cc->enabled());
    EXPECT_EQ(swipeSounds(), std::vector<int>{115});
    EXPECT_TRUE(state() == "Roll" || state() == "Slide") << state();
    // 31 frames are 0.484 s, one frame short of the end.
    tick(31);
    EXPECT_TRUE(Controller::crouch);
    tick();  // 32 frames = 0.5 s
    EXPECT_FALSE(Controller::crouch);
    EXPECT_EQ(c->timer3, 0.0f);
    EXPECT_TRUE(c->cc->enabled());
    EXPECT_TRUE(c->sc->enabled());
}

// A roll is recognised by its sound, which starts once per roll carried out. In frames 32 and 64
// the previous crouch has just ended, so a held key waits for that. When the loop stops at frame
// 69 the third crouch is still on.
TEST_F(ControllerTest, AHeldRollKeyRollsAgainOnlyWhenTheCrouchIsOver) {
    loadStanding();
    InputInjector::keyDown(Key::S);
    std::vector<int> rolls;  // frames with a roll request that was carried out
    for (int frame = 0; frame < 70; ++frame) {
        const size_t before = soundCount();
        tick();
        if (soundCount() > before) rolls.push_back(frame);
    }
    EXPECT_EQ(rolls, (std::vector<int>{0, 32, 64}));  // every 0.5 s
    EXPECT_TRUE(Controller::crouch);
}

TEST_F(ControllerTest, ARollWhileFlyingDoesNothing) {
    loadStanding();
    Controller::jPuck = true;
    const std::string before = state();
    c->iRoll();
    EXPECT_FALSE(Controller::crouch);
    EXPECT_TRUE(c->cc->enabled());
    EXPECT_EQ(soundCount(), 0u);
    EXPECT_EQ(state(), before);
}

// No frame passes between the 60 rolls: a direct iRoll draws again even while he is crouched.
// closeWindows keeps the jump window out of it, because inside that window the state would not
// change and nothing could be counted. The bounds leave the exact odds open.
TEST_F(ControllerTest, OnTheGroundARollIsSometimesASlideOnAnObstacleNever) {
    for (const char* tag : {"ground", "blocks"}) {
        HeroScene s;
        s.groundTag = tag;
        loadStanding(s);
        int slides = 0;
        for (int i = 0; i < 60; ++i) {
            closeWindows();
            c->iRoll();
            slides += state() == "Slide" ? 1 : 0;
        }
        if (std::string(tag) == "blocks") EXPECT_EQ(slides, 0);
        else EXPECT_TRUE(slides > 5 && slides < 40) << slides << " slides in 60 rolls";
    }
}

// ---- ground probe ----

TEST_F(ControllerTest, TheGroundProbeReadsTheTagUnderTheHero) {
    struct Case {
        const char* tag;
        bool isGround, noNeed, rolled;
    };
    // ground sets noNeed, blocks sets rolled and jumper sets both. koll and otherblock clear all
    // three flags, though the hero rests on them just the same.
    const Case cases[] = {{"ground", true, true, false},
                          {"blocks", true, false, true},
                          {"jumper", true, true, true},
                          {"koll", false, false, false},
                          {"otherblock", false, false, false}};
    for (const Case& k : cases) {
        resetRunState();
        HeroScene s;
        s.groundTag = k.tag;
        load(s);
        Controller::isJump = true;
        // Both flags start at the opposite of what the row expects, so the checks fail unless the
        // probe has written them.
        c->noNeed = !k.noNeed;
        c->rolled = !k.rolled;
        tick(10);
        EXPECT_EQ(Controller::isGround, k.isGround) << k.tag;
        EXPECT_EQ(c->noNeed, k.noNeed) << k.tag;
        EXPECT_EQ(c->rolled, k.rolled) << k.tag;
    }
}

// The pivot floats at 0.35 + 0.05 = 0.40. With nothing within reach isGround is cleared, but
// noNeed and rolled keep their last values, unlike over koll, where they are written.
TEST_F(ControllerTest, ThePivotMoreThan028AboveTheFloorFindsNothing) {
    HeroScene s;
    s.heroY = 0.35f;
    s.gravity = false;
    load(s);
    c->noNeed = true;
    c->rolled = true;
    tick(10);
    EXPECT_FALSE(Controller::isGround);
    EXPECT_TRUE(c->noNeed);
    EXPECT_TRUE(c->rolled);
}

// ---- pause ----

TEST_F(ControllerTest, APausedFrameFreezesTheHeroAndTheNextFrameResumes) {
    loadStanding();
    c->Left();
    tick();
    // The frame before has given the lane timer a value above zero, so both standing still and
    // going on can be seen.
    const float timer = c->timer;
    PauseMenuState::Pause = true;
    tick(30);
    EXPECT_TRUE(Controller::stopGame);
    EXPECT_FALSE(hero->getComponent<Animation>()->enabled());
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(engine().find("PauseButton")->activeSelf());
    EXPECT_EQ(c->timer, timer);  // the windows stand still
    const float x = hero->transform().position().x;
    tick(10);
    EXPECT_EQ(hero->transform().position().x, x);

    PauseMenuState::Pause = false;
    tick();
    EXPECT_FALSE(Controller::stopGame);
    EXPECT_TRUE(hero->getComponent<Animation>()->enabled());
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FALSE(body->isKinematic);
    EXPECT_GT(c->timer, timer);
}

// Each of the last three rows adds one flag to the plain pause. An offer keeps the pause button
// visible; death freezes neither body, animation nor sound, so the Dead clip can play on; mute
// leaves the listener's pause alone.
TEST_F(ControllerTest, WhatAPausedFrameTouchesDependsOnDeathOfferAndMute) {
    struct Case {
        const char* name;
        bool die, lifesave, ismut;
        bool buttonHidden, frozen, audioPaused;
    };
    const Case cases[] = {
        {"pause button", false, false, false, true, true, true},
        {"revive offer", false, true, false, false, true, true},
        {"dead", true, false, false, true, false, false},
        {"muted", false, false, true, true, true, false},
    };
    for (const Case& k : cases) {
        resetRunState();
        AudioListener::reset();
        loadStanding();
        Controller::die = k.die;
        Controller::lifesave = k.lifesave;
        audioMState::ismut = k.ismut;
        PauseMenuState::Pause = true;
        tick(3);
        EXPECT_EQ(!engine().find("PauseButton")->activeSelf(), k.buttonHidden) << k.name;
        EXPECT_EQ(!hero->getComponent<Animation>()->enabled(), k.frozen) << k.name;
        EXPECT_EQ(body->isKinematic, k.frozen) << k.name;
        EXPECT_EQ(AudioListener::pause(), k.audioPaused) << k.name;
        PauseMenuState::Pause = false;
    }
}

// ---- the short fall off an obstacle ----

TEST_F(ControllerTest, LeavingABlockTriggerStartsTheFallOnlyWhenRunningOnTheGround) {
    struct Case {
        const char* name;
        const char* tag;
        bool isJump, swiped, noNeed;
        bool falls;
    };
    // The first row meets every condition and falls; each later one breaks a single condition.
    const Case cases[] = {
        {"runs off a block", "blocks", false, false, false, true},
        {"jumping", "blocks", true, false, false, false},
        {"just changed lane", "blocks", false, true, false, false},
        {"ground under him", "blocks", false, false, true, false},
        {"not a block", "otherblock", false, false, false, false},
    };
    for (const Case& k : cases) {
        resetRunState();
        HeroScene s;
        s.heroY = 3.0f;  // floating: the ground probe leaves noNeed alone
        s.gravity = false;
        s.extraObjects = std::string(R"({"name": "Block", "tag": ")") + k.tag +
                         R"(", "position": [0, 3.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true}]},)";
        load(s);
        // The block spans 3 to 4 in height, around the pivot at 3.05. It must be entered before it
        // can be left, so frames pass with the trigger on.
        tick(3);  // inside the trigger
        Controller::isGround = true;  // running, as far as the flags tell
        Controller::isJump = k.isJump;
        c->swiped = k.swiped;
        c->noNeed = k.noNeed;
        setState(*anim, "Run");
        // Switching the collider off counts as leaving it, without moving the hero.
        engine().find("Block")->getComponent<BoxCollider>()->setEnabled(false);
        tick(2);  // at least one physics step
        EXPECT_EQ(state() == "JumpBetman", k.falls) << k.name << ": " << state();
    }
}

// ---- power-ups ----

TEST_F(ControllerTest, PowerUpsLastByTheirUpgradeLevel) {
    // 10 s plus 5 s per level from 0 to 5, so level 3 gives 25 s; a saved level outside that
    // range, such as 6 or -1, gets the 10 s of level 0.
    const std::pair<int, float> levels[] = {{0, 10}, {1, 15}, {2, 20}, {3, 25}, {4, 30}, {5, 35}, {6, 10}, {-1, 10}};
    for (const auto& [level, seconds] : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        resetRunState();
        for (const auto& key : {SaveKeys::m_LvL, SaveKeys::k_LvL, SaveKeys::d_LvL, SaveKeys::b_LvL}) SPrefs::SetInt(key, level);
        load();
        EXPECT_EQ(Controller::MagnetTime, seconds);
        EXPECT_EQ(Controller::jPuckTime, seconds);
        EXPECT_EQ(Controller::x2Time, seconds);
        EXPECT_EQ(Controller::BotsTime, seconds);
    }
}

// Puts a pick-up of the given tag right in front of the hero's pick-up probe.
SceneObject& placeAhead(Engine& engine, const std::string& tag, const Vec3& at = Vec3(0.0f, 0.8f, 0.7f)) {
    SceneObject& o = engine.createObject("PickUp");
    o.setTag(tag);
    o.transform().setPosition(at);
    auto& sphere = o.addComponent<SphereCollider>();
    sphere.setTrigger(true);
    sphere.setRadius(0.2f);
    return o;
}

// What the pick-up probe does with each tag, with the run's state before it.
struct PickUpCase {
    const char* tag;
    bool x2On;
    int coins;       // coinCount after one frame
    int lamps;       // roundLife after
    bool magnet, x2, boots, flight, hookah;
};

TEST_F(ControllerTest, ThePickUpProbeTakesWhatLiesAhead) {
    const PickUpCase cases[] = {
        {"coin", false, 1, 0, false, false, false, false, false},
        {"coin", true, 2, 0, false, true, false, false, false},
        {"lampa", false, 0, 1, false, false, false, false, false},
        {"mag", false, 0, 0, true, false, false, false, false},
        {"x2", false, 0, 0, false, true, false, false, false},
        {"bote", false, 0, 0, false, false, true, false, false},
        // The flight pays 60 coins a second: 0.94 of one in this frame, the first whole one in the next.
        {"jetPuck", false, 0, 0, false, false, false, true, false},
        {"kalyan", false, 0, 0, false, false, false, false, true},
        {"otherblock", false, 0, 0, false, false, false, false, false},  // not a pick-up
    };
    for (const PickUpCase& k : cases) {
        SCOPED_TRACE(std::string(k.tag) + (k.x2On ? " with double coins" : ""));
        resetRunState();
        HeroScene s;
        s.gravity = false;
        load(s);
        Controller::x2On = k.x2On;
        placeAhead(engine(), k.tag);
        tick();
        EXPECT_EQ(Controller::coinCount, k.coins);
        EXPECT_EQ(Controller::roundLife, k.lamps);
        EXPECT_EQ(Controller::magnetOn, k.magnet);
        EXPECT_EQ(engine().find("Magnet2")->activeSelf(), k.magnet);
        EXPECT_EQ(Controller::x2On, k.x2);
        EXPECT_EQ(Controller::botOn, k.boots);
        if (k.boots) { EXPECT_TRUE(engine().find("BootL")->activeSelf()); }
        EXPECT_FLOAT_EQ(c->jumpVelocity.y, k.boots ? 8.0f : 7.0f);
        EXPECT_EQ(Controller::jPuck, k.flight);
        EXPECT_EQ(c->narik, k.hookah);
        if (k.flight) { EXPECT_EQ(state(), "FlyUpper"); }
        const bool taken = std::string(k.tag) != "otherblock";
        const int coins = Controller::coinCount;
        tick();  // removed after the frame's updates: nothing is taken twice
        EXPECT_EQ(engine().find("PickUp") == nullptr, taken);
        EXPECT_EQ(Controller::coinCount - coins, k.flight ? 1 : 0) << "the flight's first coin";
        if (std::string(k.tag) == "coin") { EXPECT_FLOAT_EQ(c->am->volume, 0.1f); }
    }
}

TEST_F(ControllerTest, TreasuresAreSavedAtOnceLampsNever) {
    const std::pair<const char*, const SaveKey<int>*> treasures[] = {
        {"book", &SaveKeys::abook}, {"dudka", &SaveKeys::adudka}, {"medal", &SaveKeys::amedal},
        {"vaza", &SaveKeys::avaza}, {"zmey", &SaveKeys::azmey}};
    // A count at the integer's end stays there instead of wrapping to a negative one.
    for (const auto& [before, after] : {std::pair{4, 5}, std::pair{INT_MAX, INT_MAX}})
        for (const auto& [tag, key] : treasures) {
            SCOPED_TRACE(std::string(tag) + " from " + std::to_string(before));
            resetRunState();
            SPrefs::SetInt(*key, before);
            HeroScene s;
            s.gravity = false;
            load(s);
            placeAhead(engine(), tag);
            tick();
            EXPECT_EQ(SPrefs::GetInt(*key), after);
        }
    HeroScene s;
    s.gravity = false;
    load(s);
    placeAhead(engine(), "lampa");
    tick();
    EXPECT_EQ(Controller::roundLife, 1);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 0);  // the run's coins and lamps wait for death
}

// A second pick-up takes the duration off the elapsed time instead of clearing it: 3 - 10 = -7.
// Three pick-ups of two frames each follow the setting of the timers, so every timer has counted 6
// frames more.
TEST_F(ControllerTest, ARepeatPickUpExtendsByAWholeDurationAndExpiryUndoesItOnce) {
    HeroScene s;
    s.gravity = false;
    load(s);
    for (const char* tag : {"mag", "x2", "bote"}) {
        placeAhead(engine(), tag);
        tick(2);
    }
    EXPECT_FLOAT_EQ(c->jumpVelocity.y, 8.0f);
    // 3 s in, a second of each: 10 s + 10 s - 3 s left, the elapsed time -7 s.
    Controller::timer7 = Controller::timer5 = Controller::timer4 = 3.0f;
    for (const char* tag : {"mag", "x2", "bote"}) {
        placeAhead(engine(), tag);
        tick();
        tick();
    }
    const float frame = kDt;
    EXPECT_NEAR(Controller::timer7, -7.0f + 6 * frame, 1e-4f);
    EXPECT_NEAR(Controller::timer5, -7.0f + 6 * frame, 1e-4f);
    EXPECT_NEAR(Controller::timer4, -7.0f + 6 * frame, 1e-4f);
    EXPECT_FLOAT_EQ(c->jumpVelocity.y, 8.0f) << "a second pair of boots raises nothing";
    // From -7 s a timer needs 17 s to reach 10, so 17.5 s see all three expire. The boots take
    // their 1 off the jump once, though two pairs were picked up.
    tick(static_cast<int>(17.5f / kDt));
    EXPECT_FALSE(Controller::magnetOn || Controller::x2On || Controller::botOn);
    EXPECT_FALSE(engine().find("Magnet1")->activeSelf() || engine().find("BootR")->activeSelf());
    EXPECT_FLOAT_EQ(c->jumpVelocity.y, 7.0f);
}

// lt counts on by one frame through the second hookah. In all about 8.1 s pass (2 frames, 5 s, 1
// frame, 3.1 s) and the flicker is over; had the second one restarted it, it would be at 3.1 s and
// still on.
TEST_F(ControllerTest, AHookahDuringItsFlickerDoesNotStartItAgain) {
    HeroScene s;
    s.gravity = false;
    load(s);
    placeAhead(engine(), "kalyan");
    tick(2);
    ASSERT_TRUE(c->narik);
    tick(static_cast<int>(5.0f / kDt));
    const float lt = c->lt;
    EXPECT_GE(engine().find("Lamp")->getComponent<Light>()->intensity, 0.0f);
    placeAhead(engine(), "kalyan");
    tick();
    EXPECT_FLOAT_EQ(c->lt, lt + kDt);
    tick(static_cast<int>(3.1f / kDt));
    EXPECT_FALSE(c->narik);
    EXPECT_EQ(engine().find("Lamp")->getComponent<Light>()->intensity, 0.0f);
}

// The hookah's light as the player sees it through the whole flicker, with "Reduce flashing"
// on (the default) and off: never brighter than the tone map's highest, at most three changes
// in any second while reduced, and the same random draws either way, so a seeded run replays.
TEST_F(ControllerTest, TheHookahLightStaysSafeAndTakesTheSameDraws) {
    struct Seen {
        std::vector<float> shown;  // the light's intensity at each frame of the flicker
        int after = 0;             // the generator's next number once the flicker is over
    };
    auto watch = [&](bool reduce) {
        PrefStore::deleteAll();
        if (!reduce) ComfortSettings::setReduceFlashing(false);
        Random::seed(7);
        HeroScene s;
        s.gravity = false;
        load(s);
        placeAhead(engine(), "kalyan");
        tick();
        Seen seen;
        for (int f = 0; f < static_cast<int>(8.5f / kDt); ++f) {
            tick();
            seen.shown.push_back(engine().find("Lamp")->getComponent<Light>()->intensity);
        }
        EXPECT_FALSE(c->narik);
        seen.after = Random::range(0, 1 << 30);
        return seen;
    };
    EXPECT_TRUE(ComfortSettings::reduceFlashing()) << "reduced flashing is the default";
    const Seen reduced = watch(true);
    const Seen full = watch(false);
    EXPECT_EQ(reduced.after, full.after) << "the setting changed the random draws";
    auto changesInAnySecond = [](const std::vector<float>& v) {
        const int window = static_cast<int>(1.0f / kDt);
        int most = 0;
        for (size_t start = 0; start < v.size(); ++start) {
            int n = 0;
            for (size_t i = start + 1; i < std::min(v.size(), start + window + 1); ++i) n += v[i] != v[i - 1];
            most = std::max(most, n);
        }
        return most;
    };
    for (const Seen* seen : {&reduced, &full}) {
        EXPECT_LE(*std::max_element(seen->shown.begin(), seen->shown.end()), HookahGlow::kBrightest);
        EXPECT_GT(*std::max_element(seen->shown.begin(), seen->shown.end()), 0.0f);
        EXPECT_EQ(seen->shown.back(), 0.0f) << "the light stays on after the flicker";
    }
    EXPECT_LE(changesInAnySecond(reduced.shown), 3);
    EXPECT_GT(changesInAnySecond(full.shown), 20) << "off, the light flickers as drawn";
}

TEST_F(ControllerTest, TheFlightRisesHoversAndEndsWithTheShortFall) {
    // Level 4 gives a flight of 30 s and the third carpet texture.
    SPrefs::SetInt(SaveKeys::k_LvL, 4);
    HeroScene s;
    load(s);
    tick(10);
    placeAhead(engine(), "jetPuck");
    tick();
    ASSERT_TRUE(Controller::jPuck);
    EXPECT_EQ(engine().find("Carpet/CarpetModel")->getComponent<MeshRenderer>()->ownMaterial().mainTexture, c->KoverText3);
    EXPECT_GT(body->velocity().y, 5.0f);
    tick();
    EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -9.8f, 0.0f));
    tick(static_cast<int>(1.0f / kDt));
    EXPECT_FALSE(body->useGravity) << "hovering from 0.97 s";
    EXPECT_FALSE(Controller::guardGo);
    EXPECT_TRUE(engine().find("Carpet")->activeSelf());
    // 1 + 1 + 64 + 1856 + 2 frames make 30.06 s, just past the end, so the fall that follows is
    // still the current state and has not yet led back to Run.
    tick(static_cast<int>(29.0f / kDt) + 2);
    EXPECT_FALSE(Controller::jPuck);
    EXPECT_TRUE(body->useGravity);
    EXPECT_FALSE(engine().find("Carpet")->activeSelf());
    EXPECT_EQ(Physics::gravity(), Vec3(0.0f, -15.0f, 0.0f));
    EXPECT_EQ(state(), "JumpBetman2");
}

// ---- obstacles, death and revive ----

// An obstacle in the hero's path at the height of his standing probe only.
SceneObject& wallAhead(Engine& engine) { return placeAhead(engine, "blocks", Vec3(0.0f, 1.4f, 0.65f)); }

// Ends runs, in several tests with wallAhead, whose sphere spans 1.2 to 1.6 in height: DieRayUp at
// 1.35 meets it, while DieRayDown at 0.4 and the pick-up probe at 0.75 pass below.
class DeathTest : public ControllerTest {
protected:
    // The hero on the floor with a purse of 100 and 7 coins of this run.
    void standWithCoins(const std::string& extra = "") {
        // The purse is saved before the load, which reads it; the run's coins are set after it,
        // because the start puts them to 0. A death must then store 107.
        SPrefs::SetInt(SaveKeys::acoin, 100);
        HeroScene s;
        s.extraObjects = extra;
        loadStanding(s);
        Controller::coinCount = 7;
    }
};

TEST_F(DeathTest, ACrashWithoutALampBanksTheRunAndShowsTheResultsLater) {
    standWithCoins();
    LogCapture log;
    engine().find("Music")->getComponent<AudioSource>()->play();
    wallAhead(engine());
    tick();
    ASSERT_TRUE(Controller::die);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
    EXPECT_EQ(log.count("Ads Shows"), 1);
    EXPECT_FALSE(engine().find("Music")->getComponent<AudioSource>()->enabled());
    EXPECT_EQ(c->am->clip, c->dieSound);
    EXPECT_TRUE(engine().find("Guard")->activeSelf());
    EXPECT_FALSE(engine().find("PauseButton")->activeSelf());
    EXPECT_EQ(state(), "Dead");
    SceneObject* burst = engine().find("CrashBurst");
    ASSERT_NE(burst, nullptr);
    const Vec3 expected = hero->transform().position() + Vec3(0.0f, 0.9f, 0.2f);
    EXPECT_NEAR(glm::distance(burst->transform().position(), expected), 0.0f, 0.05f);
    // The store was flushed: a fresh open reads the purse.
    PrefStore::close();
    PrefStore::open(saves.path);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
    // The HUD pauses a lost run; the results follow 2.5 s after death.
    PauseMenuState::Pause = true;
    // Death's own clock runs through the pause: 153 frames are 2.39 s, and the 12 below make it
    // 2.58 s, with the 2.5 s between them.
    tick(static_cast<int>(2.4f / kDt));
    EXPECT_FALSE(engine().find("Results")->activeSelf());
    tick(static_cast<int>(0.2f / kDt));
    EXPECT_TRUE(engine().find("Results")->activeSelf());
    // A second death routine stores the same purse: the coins are never counted twice.
    c->DieTru();
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
}

TEST_F(DeathTest, TheFrameOfTheCrashCountsNothingAfterIt) {
    // The death routine banks the run at the obstacle probe; the pick-up probe and the flight's
    // coin come later in the same frame.
    for (const bool flying : {false, true}) {
        SCOPED_TRACE(flying ? "flying" : "a coin right ahead");
        resetRunState();
        standWithCoins();
        wallAhead(engine());
        placeAhead(engine(), "coin").setName("Coin");
        Controller::jPuck = flying;
        tick();
        ASSERT_TRUE(Controller::die);
        EXPECT_EQ(Controller::coinCount, 7);
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
        EXPECT_NE(engine().find("Coin"), nullptr) << "the coin was taken";
    }
}

TEST_F(DeathTest, ALampOffersARevive) {
    struct Case {
        const char* name;
        int lamps;
        bool press;          // the offer's button is pressed
        bool dies;
    };
    const Case cases[] = {
        {"no press: the offer lapses after 4 s", 1, false, true},
        {"one lamp, pressed: 4 s of grace", 1, true, false},
        // The grace passes the wall that stopped him: one crash, one lamp.
        {"two lamps, pressed: 4 s of grace, then the next offer", 2, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        resetRunState();
        standWithCoins();
        Controller::roundLife = k.lamps;
        wallAhead(engine());
        // Hidden until an offer, as on the HUD.
        engine().find("Revive")->setActive(false);
        engine().find("ReviveBG")->setActive(false);
        tick();
        ASSERT_TRUE(Controller::lifesave);
        EXPECT_FALSE(Controller::die);
        PauseMenuState::Pause = true;  // the HUD holds the run while the offer is up
        // The crash's beat comes first: the button shows after it, and the offer's 4 s run from
        // then.
        tick(static_cast<int>(CrashBeat::kLength / kDt) - 1);
        EXPECT_FALSE(engine().find("Revive")->activeSelf()) << "the offer came before the beat was over";
        tick();
        EXPECT_TRUE(engine().find("Revive")->activeSelf() && engine().find("ReviveBG")->activeSelf());
        tick(static_cast<int>(2.0f / kDt));
        EXPECT_FALSE(Controller::die) << "the offer waits 4 s";
        if (k.press) {
            c->SavedLife();
            PauseMenuState::Pause = false;
            EXPECT_EQ(Controller::roundLife, k.lamps - 1);
            EXPECT_FALSE(engine().find("Revive")->activeSelf());
            tick();
            EXPECT_FALSE(Controller::lifesave) << "the wall that stopped him offered again";
            tick(static_cast<int>(3.5f / kDt));  // the wall is still there: grace
            EXPECT_FALSE(Controller::die);
            EXPECT_EQ(Controller::roundLife, k.lamps - 1);
            tick(static_cast<int>(0.6f / kDt));
            // Grace over, the wall still there.
            EXPECT_EQ(Controller::die, k.lamps == 1) << "no lamp left";
            EXPECT_EQ(Controller::lifesave, k.lamps > 1) << "a lamp left";
        } else {
            tick(static_cast<int>(2.1f / kDt));
            EXPECT_TRUE(Controller::die);
            EXPECT_FALSE(Controller::lifesave);
            EXPECT_TRUE(Controller::swiped2);
            EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
        }
    }
}

TEST_F(DeathTest, CrouchingTheProbeStartsLowAndPassesAHighObstacle) {
    standWithCoins();
    wallAhead(engine());
    // Crouch again every frame: the wall only meets the standing probe.
    for (int i = 0; i < 5; ++i) {
        // Set again each frame so that the crouch cannot run out: timer3 goes back to 0.01, far
        // from the 0.5 that ends it.
        Controller::crouch = true;
        c->timer3 = 0.01f;
        tick();
    }
    EXPECT_FALSE(Controller::die);
    Controller::crouch = false;
    tick();
    EXPECT_TRUE(Controller::die);
}

// Death by stumble follows timerG: the rows with it set die, whatever guardGo or the lamps say.
// The others get a visible guard, a chase and the Needles state.
TEST_F(DeathTest, AStumbleKillsOnlyOnceTheGuardIsClose) {
    struct Case {
        const char* name;
        bool guardGo;
        float chaseTime;  // timer6 before the stumble
        bool timerG;
        int lamps;
        bool dies;
    };
    const Case cases[] = {
        {"first second of the chase", true, 0.5f, false, 0, false},
        {"the guard close", true, 1.5f, true, 0, true},
        {"close, but a lamp never buys a stumble off", true, 1.5f, true, 2, true},
        {"chase off: a new one starts", false, 0.0f, false, 0, false},
        {"a flight ended a close chase: timerG kept", false, 0.0f, true, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        resetRunState();
        HeroScene s;
        s.gravity = false;
        s.heroY = 3.0f;  // over nothing until the sacks come
        // The sacks' top is at 2.9, which is 0.15 below the pivot at 3.05 and within the ground
        // probe's 0.28, while the sphere collider ends at 3.0. So it is the probe that finds them,
        // not a touch.
        s.extraObjects = R"({"name": "Sacks", "tag": "koll", "position": [0, 2.8, 0], "scale": [1, 0.2, 1],
                             "components": [{"type": "BoxCollider", "isTrigger": true}]},)";
        SPrefs::SetInt(SaveKeys::acoin, 10);
        // Switched off until the chase is set up.
        load(s);
        engine().find("Sacks")->setActive(false);
        tick();
        Controller::guardGo = k.guardGo;
        c->timer6 = k.chaseTime;
        c->timerG = k.timerG;
        Controller::roundLife = k.lamps;
        // Hidden beforehand, so that an active guard afterwards is the stumble's doing.
        engine().find("Guard")->setActive(false);
        engine().find("Sacks")->setActive(true);
        tick();
        EXPECT_EQ(Controller::die, k.dies);
        EXPECT_FALSE(Controller::lifesave);
        EXPECT_TRUE(engine().find("Guard")->activeSelf());
        EXPECT_EQ(state(), k.dies ? "Dead" : "Needles");
        if (!k.dies) {
            EXPECT_TRUE(Controller::guardGo);
            // A running chase goes on (its timer counted this frame before the stumble).
            EXPECT_FLOAT_EQ(c->timer6, k.guardGo ? k.chaseTime + kDt : 0.0f);
        }
    }
}

TEST_F(DeathTest, ASideBumpStartsAChaseThatNeverKills) {
    // An obstacle touching the hero's side, within the side probe's reach.
    standWithCoins(R"({"name": "Cart", "tag": "blocks", "position": [0.2, 0.75, 0], "scale": [0.2, 0.4, 3],
                       "components": [{"type": "BoxCollider", "isTrigger": true}]},)");
    tick(static_cast<int>(21.0f / kDt));  // the start's chase is over
    // The chase is cleared by hand, so that the one found after the next frame comes from the
    // cart.
    Controller::guardGo = false;
    c->timer6 = 0.0f;
    engine().find("Guard")->setActive(false);
    tick();
    EXPECT_TRUE(Controller::guardGo);
    EXPECT_TRUE(engine().find("Guard")->activeSelf());
    tick(static_cast<int>(5.0f / kDt));
    EXPECT_TRUE(c->timerG);
    EXPECT_FALSE(Controller::die);
}

// DieTru is called directly with the flight on. It banks 100 + 7 as after a crash but leaves the
// guard out, who in a death on the ground comes back into view.
TEST_F(DeathTest, ADeathInFlightLeavesTheGuardHidden) {
    standWithCoins();
    Controller::jPuck = true;
    Controller::guardGo = false;
    engine().find("Guard")->setActive(false);
    Controller::die = true;
    c->DieTru();
    EXPECT_FALSE(engine().find("Guard")->activeSelf());
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
}

// No obstacle is involved: the hero's height ends the run within one frame, and the coins are
// banked as after a crash.
TEST_F(DeathTest, AHeroWhoFallsOutOfTheStreetEndsTheRun) {
    LogCapture log;
    standWithCoins();
    hero->transform().setPosition(Vec3(0.0f, -11.0f, 0.0f));
    tick();
    EXPECT_TRUE(Controller::die);
    EXPECT_EQ(log.count("left the street"), 1);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), 107);
}

}  // namespace

namespace {

// The run scene as the game ships it: the hero starts, finds the street under him and answers a
// swipe, and neither hero component reports an error.
class RunSceneTest : public ControllerTest {};

// load is not used, so the fixture's hero pointers stay null and the test takes its own from the
// scene; swipe works without them, as it only injects touches and ticks.
TEST_F(RunSceneTest, TheHeroRunsInTheShippedScene) {
    LogCapture log;
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
    engine().runFrames(120);
    SceneObject* h = engine().findWithTag("Player");
    if (!h) h = engine().find("Hero");
    ASSERT_NE(h, nullptr);
    Controller* hc = h->getComponent<Controller>();
    ASSERT_NE(hc, nullptr);
    EXPECT_TRUE(Controller::isGround);
    EXPECT_EQ(stateName(*h->getComponent<AnimationManager>()), "Run");
    swipe({270, 480}, {200, 480});
    engine().runFrames(60);
    EXPECT_EQ(hc->sw, -hc->DistSwipe);
    EXPECT_NEAR(h->transform().position().x, -hc->DistSwipe, 0.05f);
    // Lines from other components are let through; an error from either hero component is a
    // failure.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("Error in Controller"), std::string::npos) << line;
        EXPECT_EQ(line.find("Error in AnimationManager"), std::string::npos) << line;
    }
}

}  // namespace

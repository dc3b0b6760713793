#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/SPrefs.h"
#include "input/InputInjector.h"
#include "scene/Transform.h"
#include "shop/CharRotate.h"

namespace {

using Names = std::vector<std::string>;

// ---- the outfit on the hero of the run ----

class ItemsOnTest : public ShopFixture {
protected:
    // The hero with cap 2 and sword 1 shown in the scene as made, the others hidden.
    void loadHero() {
        auto parts = [](const char* prefix, int n, int shownOne) {
            std::string out;
            for (int i = 1; i <= n; ++i)
                out += fmt::format(R"({}{{"name": "{}{}", "active": {}}})", i > 1 ? ", " : "", prefix, i,
                                   i == shownOne ? "true" : "false");
            return out;
        };
        auto refs = [](const char* folder, const char* prefix, int n) {
            std::string out;
            for (int i = 1; i <= n; ++i) out += fmt::format(R"({}"Hero/{}/{}{}")", i > 1 ? ", " : "", folder, prefix, i);
            return out;
        };
        loadSceneText(fmt::format(R"({{"objects": [{{"name": "Hero", "components": [{{"type": "ItemsOn",
              "Mesh1": "Hero/Model", "Mesh2": "Hero/Model2", "mechOn": [{}], "capOn": [{}],
              "SCostum": "textures/start.png", "RCostum": "textures/red.png", "GCostum": "textures/blue.png"}}],
            "children": [
              {{"name": "Model", "children": [{{"name": "Pelvis", "components": [{{"type": "MeshRenderer"}}]}}]}},
              {{"name": "Model2", "active": false}},
              {{"name": "Caps", "children": [{}]}},
              {{"name": "Swords", "children": [{}]}}]}}]}})",
                                  refs("Swords", "Sword", 4), refs("Caps", "Cap", 7), parts("Cap", 7, 2),
                                  parts("Sword", 4, 1)),
                      "hero");
    }
};

TEST_F(ItemsOnTest, TheRunStartsInTheSavedOutfit) {
    struct Row {
        int costume, cap, sword;  // -1: key absent
        bool special;
        const char* texture;
        Names caps, swords;
    };
    const Row rows[] = {
        {-1, -1, -1, false, "start", {}, {}},
        {0, 3, 2, false, "start", {"Cap3"}, {"Sword2"}},
        {1, 7, 4, false, "start", {"Cap7"}, {"Sword4"}},
        {2, 1, 0, false, "red", {"Cap1"}, {}},
        {3, 8, 5, false, "blue", {}, {}},
        {5, 0, 3, false, "start", {}, {"Sword3"}},
        // The special costume brings sword 4; the caps and the other swords stay as made.
        {4, 3, 1, true, "", {"Cap2"}, {"Sword1", "Sword4"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("char {} cap {} mech {}", r.costume, r.cap, r.sword));
        SPrefs::DeleteAll();
        if (r.costume >= 0) SPrefs::SetInt(SaveKeys::char_, r.costume);
        if (r.cap >= 0) SPrefs::SetInt(SaveKeys::cap, r.cap);
        if (r.sword >= 0) SPrefs::SetInt(SaveKeys::mech, r.sword);
        loadHero();
        engine().runFrames(1);
        EXPECT_EQ(shown("Hero/Model2"), r.special);
        EXPECT_EQ(shown("Hero/Model"), !r.special);
        if (!r.special) {
            const std::string t = r.texture;
            EXPECT_EQ(textureOf("Hero/Model"), t == "red" ? red : t == "blue" ? blue : start);
        }
        EXPECT_EQ(shownParts("Hero/Caps"), r.caps);
        EXPECT_EQ(shownParts("Hero/Swords"), r.swords);
    }
}

// Outfit entries that no longer read dress the hero in the starting clothing, with no cap and
// no sword.
TEST_F(ItemsOnTest, DamagedOutfitKeysDressTheHeroPlainly) {
    for (const auto& k : {SaveKeys::char_, SaveKeys::cap, SaveKeys::mech}) SPrefs::SetString(k.name, "4?");
    loadHero();
    engine().runFrames(1);
    EXPECT_TRUE(shown("Hero/Model"));
    EXPECT_FALSE(shown("Hero/Model2"));
    EXPECT_EQ(textureOf("Hero/Model"), start);
    EXPECT_EQ(shownParts("Hero/Caps"), Names{});
    EXPECT_EQ(shownParts("Hero/Swords"), Names{});
}

// Once dressed the hero keeps his outfit for the whole run.
TEST_F(ItemsOnTest, AChangeDuringTheRunWaitsForTheNextRun) {
    SPrefs::SetInt(SaveKeys::cap, 5);
    loadHero();
    engine().runFrames(1);
    SPrefs::SetInt(SaveKeys::cap, 6);
    SPrefs::SetInt(SaveKeys::char_, 4);
    engine().runFrames(3);
    EXPECT_EQ(shownParts("Hero/Caps"), Names{"Cap5"});
    EXPECT_TRUE(shown("Hero/Model"));
}

// ---- the preview turntable ----

class CharRotateTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        loadSceneText(R"({"objects": [{"name": "Model"},
            {"name": "Turntable", "components": [{"type": "CharRotate", "Player": "Model"}]}]})",
                      "turntable");
        engine().runFrames(1);
    }
    float yaw() {
        // The model turns about its own up axis only: read the angle of its forward in the ground plane.
        const Vec3 f = engine().find("Model")->transform().forward();
        return std::round(std::atan2(f.x, f.z) * 180.0f / 3.14159265f * 100.0f) / 100.0f;
    }
    CharRotate& rotate() { return *engine().find("Turntable")->getComponent<CharRotate>(); }
};

TEST_F(CharRotateTest, AFingerMovingLeftTurnsPlusThreeAFrameFromTheNextFrameUntilItLifts) {
    struct Row {
        const char* what;
        float toX;    // where the finger moves from x = 300
        float perFrame;
    };
    for (const Row r : {Row{"left", 200.0f, 3.0f}, Row{"right", 420.0f, -3.0f}, Row{"one pixel left", 299.0f, 3.0f}}) {
        SCOPED_TRACE(r.what);
        engine().find("Model")->transform().setLocalEulerAngles(Vec3(0.0f));
        InputInjector::touchDown(1, Vec2(300.0f, 400.0f));
        engine().runFrames(1);
        InputInjector::touchMove(1, Vec2(r.toX, 420.0f));
        engine().runFrames(1);  // the movement is seen after this frame's turn
        EXPECT_FLOAT_EQ(yaw(), 0.0f);
        EXPECT_TRUE(rotate().hasSwiped);
        EXPECT_FLOAT_EQ(rotate().deltaX, 300.0f - r.toX);
        engine().runFrames(1);
        EXPECT_NEAR(yaw(), r.perFrame, 0.01f);
        // Later movements do not change the direction; the turn is per frame whatever the frame time.
        InputInjector::touchMove(1, Vec2(600.0f - r.toX, 420.0f));
        engine().setFixedFrameTime(1.0f / 20.0f);
        engine().runFrames(4);
        EXPECT_NEAR(yaw(), 5 * r.perFrame, 0.01f);
        InputInjector::touchUp(1, Vec2(600.0f - r.toX, 420.0f));
        engine().runFrames(1);  // turns once more, then sees the end
        EXPECT_FALSE(rotate().hasSwiped);
        engine().runFrames(5);
        EXPECT_NEAR(yaw(), 6 * r.perFrame, 0.01f);
        engine().setFixedFrameTime(kFrameTime);
    }
}

TEST_F(CharRotateTest, ATapOrAnUpwardMovementDoesNotTurn) {
    InputInjector::touchDown(1, Vec2(300.0f, 400.0f));
    engine().runFrames(2);
    InputInjector::touchMove(1, Vec2(300.0f, 700.0f));  // straight up: x unchanged
    engine().runFrames(3);
    InputInjector::touchUp(1, Vec2(300.0f, 700.0f));
    engine().runFrames(3);
    EXPECT_FALSE(rotate().hasSwiped);
    EXPECT_FLOAT_EQ(yaw(), 0.0f);
    EXPECT_EQ(rotate().initialTouch.position, Vec2(0.0f)) << "an ended touch clears the start";
}

// A cancelled touch ends nothing: the model keeps turning until some later touch ends.
TEST_F(CharRotateTest, ACancelledSwipeKeepsTurningUntilALaterTouchEnds) {
    InputInjector::touchDown(1, Vec2(300.0f, 400.0f));
    engine().runFrames(1);
    InputInjector::touchMove(1, Vec2(250.0f, 400.0f));
    engine().runFrames(1);
    InputInjector::touchCancel(1);
    engine().runFrames(10);
    EXPECT_TRUE(rotate().hasSwiped);
    EXPECT_NEAR(yaw(), 30.0f, 0.01f);
    InputInjector::touchDown(2, Vec2(100.0f, 100.0f));
    engine().runFrames(1);
    InputInjector::touchUp(2, Vec2(100.0f, 100.0f));
    engine().runFrames(1);
    EXPECT_FALSE(rotate().hasSwiped);
    const float stopped = yaw();
    engine().runFrames(3);
    EXPECT_FLOAT_EQ(yaw(), stopped);
}

// With two fingers down each new touch becomes the start, so the second finger's movement is
// measured from where the second finger began.
TEST_F(CharRotateTest, ASecondFingerOverwritesTheStartingTouch) {
    InputInjector::touchDown(1, Vec2(100.0f, 400.0f));
    engine().runFrames(1);
    InputInjector::touchDown(2, Vec2(400.0f, 400.0f));
    engine().runFrames(1);
    EXPECT_EQ(rotate().initialTouch.fingerId, 2);
    InputInjector::touchMove(2, Vec2(450.0f, 400.0f));  // right of the second start, left of nothing
    engine().runFrames(1);
    EXPECT_FLOAT_EQ(rotate().deltaX, -50.0f);
    engine().runFrames(1);
    EXPECT_NEAR(yaw(), -3.0f, 0.01f);
}

}  // namespace

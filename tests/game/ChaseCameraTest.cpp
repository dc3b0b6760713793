// The chase camera on the shipped run scene keeps the hero in its view: through a lane change,
// a whole carpet flight at the longest upgrade and the fall back to the street, at any frame
// rate the game runs at.
#include <cmath>
#include <cstdio>
#include <string>

#include "GameFixture.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "render/Camera.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {

constexpr float kAspect = 540.0f / 960.0f;  // the phone's portrait window
constexpr float kHeroHeight = 1.8f;          // his standing capsule

class ChaseCameraTest : public GameFixture {
protected:
    // Where a world point lands on screen, -1 to 1 across and up; false when behind the eye.
    static bool onScreen(const Camera& camera, Vec3 p, Vec2& ndc) {
        const Vec4 clip = camera.projectionMatrix(kAspect, camera.farClip) * camera.viewMatrix() * Vec4(p, 1.0f);
        if (clip.w <= 0.0f) return false;
        ndc = Vec2(clip.x / clip.w, clip.y / clip.w);
        return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
    }
};

TEST_F(ChaseCameraTest, TheHeroStaysInViewThroughALongFlightInASideLane) {
    struct Row {
        float dt;
        float lane;  // in lane widths
    };
    for (const Row& r : {Row{1.0f / 20.0f, -1.0f}, Row{1.0f / 60.0f, 1.0f}, Row{1.0f / 240.0f, -1.0f}}) {
        SCOPED_TRACE("frame time " + std::to_string(r.dt) + ", lane " + std::to_string(r.lane));
        restart(3);
        engine().setFixedFrameTime(r.dt);
        SPrefs::SetInt(SaveKeys::k_LvL, 5);  // the longest flight
        loadScene("game");
        SceneObject* hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        Controller& controller = *hero->getComponent<Controller>();
        const Camera* camera = Camera::main();
        ASSERT_NE(camera, nullptr);
        const auto frames = [&](float seconds) { return static_cast<int>(std::lround(seconds / r.dt)); };
        engine().runFrames(frames(0.5f));
        controller.sw = r.lane * controller.DistSwipe;  // as a swipe would set it
        engine().runFrames(frames(0.5f));

        carpetAhead();

        bool flew = false;
        float highest = 0.0f;
        int outOfView = 0;
        std::string first;
        // The flight, then time to fall back and run on (or be caught) in view.
        for (int i = 0; i < frames(35.0f + 4.0f); ++i) {
            engine().tick();
            flew = flew || ControllerState::jPuck;
            const Vec3 p = hero->transform().position();
            highest = std::max(highest, p.y);
            Vec2 feet(0.0f), head(0.0f);
            const bool feetSeen = onScreen(*camera, p, feet);
            const bool headSeen = onScreen(*camera, p + Vec3(0.0f, kHeroHeight, 0.0f), head);
            const bool seen = feetSeen && headSeen;
            if (!seen && outOfView++ == 0) {
                char line[160];
                std::snprintf(line, sizeof line, "%.2f s in: hero at (%.2f, %.2f, %.2f), feet (%.2f, %.2f), head (%.2f, %.2f)",
                              i * r.dt, p.x, p.y, p.z, feet.x, feet.y, head.x, head.y);
                first = line;
            }
        }
        EXPECT_TRUE(flew);
        EXPECT_GT(highest, 3.0f);
        EXPECT_EQ(outOfView, 0) << "frames with the hero out of view; first " << first;
    }
}

// At a catch the rig eases to 3.6 behind the hero wherever the crash left his body, at any
// frame rate (the view then stands 3.9 behind him).
TEST_F(ChaseCameraTest, AtACatchTheRigStandsItsDistanceFromTheHero) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        for (const uint64_t seed : {3u, 5u}) {
            SCOPED_TRACE("frame time " + std::to_string(dt) + ", seed " + std::to_string(seed));
            restart(seed);
            engine().setFixedFrameTime(dt);
            loadScene("game");
            SceneObject* hero = engine().findWithTag("Player");
            SceneObject* rig = engine().find("CameraRig");
            ASSERT_TRUE(hero && rig);
            engine().runSeconds(3.0);
            ControllerState::guardGo = false;  // as when the run's first chase is over
            // Nobody swipes: he runs into the first obstacle in his lane.
            for (int i = 0; i < static_cast<int>(60.0f / dt) && !ControllerState::die; ++i) engine().tick();
            ASSERT_TRUE(ControllerState::die);
            engine().runSeconds(2.5);
            EXPECT_NEAR(rig->transform().position().z - hero->transform().position().z, 3.6f, 0.05f)
                << "the hero at z " << hero->transform().position().z;
        }
    }
}

}  // namespace

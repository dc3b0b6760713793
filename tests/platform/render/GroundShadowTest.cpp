#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "physics/Physics.h"
#include "render/GroundShadow.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {
class GroundShadowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerPhysicsTypes();
        registerRenderTypes();
        std::string error;
        ASSERT_TRUE(Layers::load(sourceContentDir(), error)) << error;
        installPhysics(engine(), AppOptions{});
        QualitySettings::reset();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Physics::reset();
        QualitySettings::reset();
    }
};

// The road (top at 0), a cart whose top is at 1.3 with a zone over it (a trigger, 1.1 to 1.5),
// a zone across the whole street standing on the road further back, and a figure with its patch.
constexpr const char* kStreet = R"({"objects": [
    {"name": "Road", "position": [0, -0.5, 0], "scale": [8, 1, 40], "components": [{"type": "BoxCollider"}]},
    {"name": "Cart", "position": [0, 0.65, 0], "scale": [1.9, 1.3, 5], "components": [{"type": "BoxCollider"}]},
    {"name": "TopZone", "position": [0, 1.3, 0], "scale": [1.7, 0.4, 4.8], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "LaneZone", "position": [0, 1, -9], "scale": [7.4, 2, 1], "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "Coin", "layer": "Pickup", "position": [2, 0.8, 0], "scale": [0.5, 0.5, 0.5], "components": [{"type": "BoxCollider"}]},
    {"name": "Hero", "layer": "Runa-Hero", "components": [{"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.6, 1.8, 0.6]}],
     "children": [{"name": "Shadow", "components": [{"type": "MeshRenderer", "mesh": "plane"},
                                                    {"type": "GroundShadow", "size": 1.3, "fadeHeight": 3}]}]}]})";
}  // namespace

// The patch lies on whatever solid thing is under the figure (the road, a cart's top), never on
// a zone, a pick-up or the figure itself, and fades with the height above that.
TEST_F(GroundShadowTest, ThePatchLiesOnTheTopUnderTheFigure) {
    loadSceneText(kStreet);
    QualitySettings::setQualityLevel(1);
    SceneObject* hero = engine().find("Hero");
    SceneObject* patch = engine().find("Hero/Shadow");
    ASSERT_TRUE(hero && patch);
    const struct {
        const char* what;
        Vec3 at;
        float groundY;
        float alpha;  // of the patch: 1 on the ground, 0.35 at 3 above it
    } cases[] = {
        {"on the road beside the cart", {-2.5f, 0, 0}, 0.0f, 1.0f},
        {"on the cart's top, under its zone", {0, 1.3f, 0}, 1.3f, 1.0f},
        {"sunk a little into the top", {0, 1.25f, 0}, 1.3f, 1.0f},
        {"jumping over the cart", {0, 2.8f, 0}, 1.3f, 1.0f - 0.65f * 0.5f},
        {"beside a pick-up", {2, 0, 0}, 0.0f, 1.0f},
        {"in the zone across the street", {0, 0, -9}, 0.0f, 1.0f},
        {"high over the road", {-2.5f, 4.5f, 0}, 0.0f, 0.35f},
    };
    for (const auto& c : cases) {
        hero->transform().setPosition(c.at);
        engine().runFrames(2);  // the rays see the poses of the last physics step
        EXPECT_NEAR(patch->transform().position().y, c.groundY + 0.02f, 1e-3f) << c.what;
        EXPECT_NEAR(patch->transform().position().x, c.at.x, 1e-4f) << c.what;
        EXPECT_NEAR(patch->getComponent<MeshRenderer>()->color.w, c.alpha, 1e-3f) << c.what;
    }
}

// The scenery effects on the run scene as it ships: everything drawn on a block sways with the
// street, the hero's steps sound on the road, and the traps, lights and stars are there to act.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "world/BonusRoadDown.h"
#include "world/ChangeLightFence.h"
#include "world/Footsteps.h"
#include "world/Generation.h"
#include "world/RotateQuads.h"
#include "world/sController.h"

namespace {

class SceneryContentTest : public GameFixture {
protected:
    template <class T>
    T& only() {
        std::vector<T*> found;
        forEach(engine().scene(), [&](SceneObject& o) {
            if (T* c = o.getComponent<T>()) found.push_back(c);
        });
        if (found.size() != 1) throw std::runtime_error("expected one component of the kind");
        return *found.front();
    }
    template <class F>
    static void forEach(Scene& scene, F&& f) {
        for (const auto& root : scene.roots()) walk(*root, f);
    }
    template <class F>
    static void walk(SceneObject& o, F& f) {
        f(o);
        for (SceneObject* c : o.transform().children()) walk(*c, f);
    }
};

// A material drawn on a block that the sway does not reach would stand still while the street
// around it bends: every material on every block template (each variant, pick-up and power-up
// included) must bend and be in the sway's list.
TEST_F(SceneryContentTest, EverythingOnTheBlocksSwaysWithTheStreet) {
    loadScene("game");
    engine().runFrames(1);
    const sController& sway = only<sController>();
    const std::set<const Material*> listed = [&] {
        std::set<const Material*> s;
        for (const auto& m : sway.blocksMaterialList) s.insert(m.get());
        return s;
    }();
    const Generation& track = only<Generation>();
    int renderers = 0;
    for (const auto& ref : track.blocksPrefabs) {
        SceneObject* block = ref.get();
        ASSERT_NE(block, nullptr);
        auto check = [&](SceneObject& o) {
            for (MeshRenderer* r : o.getComponents<MeshRenderer>()) {
                ++renderers;
                const Material& m = r->sharedMaterial();
                // "shadow": the patches of shade bend with the street but take no light.
                EXPECT_TRUE(m.shader == "bend" || m.shader == "shadow") << m.shader << " on " << o.path();
                EXPECT_TRUE(listed.count(&m)) << o.path();
            }
        };
        walk(*block, check);
    }
    EXPECT_GT(renderers, 0);
}

TEST_F(SceneryContentTest, TheRunSwaysStepsAndSetsOffTheSceneryEffects) {
    loadScene("game");
    Footsteps& steps = only<Footsteps>();
    sController& sway = only<sController>();
    SceneObject* footsteps = engine().findWithTag("footsteps");
    ASSERT_NE(footsteps, nullptr);
    AudioSource& source = *footsteps->getComponent<AudioSource>();
    std::set<std::string> heard;
    for (int i = 0; i < 600; ++i) {
        source.clip.reset();
        engine().runFrames(1);
        if (source.clip) heard.insert(source.clip->name);
    }
    EXPECT_EQ(steps.curMat, "ground");
    EXPECT_TRUE(heard.count("step_way1") || heard.count("step_way2") || heard.count("step_way3"));
    EXPECT_LT(sway.xPos, 0.0f);
    EXPECT_EQ(sway.blocksMaterialList.front()->getVector("_QOffset"), Vec4(sway.xPos, sway.yPos, 0.0f, 0.0f));

    // Ten seconds in, the street has turning stars and fence lights, some no longer red.
    int stars = 0, lights = 0, changed = 0;
    forEach(engine().scene(), [&](SceneObject& o) {
        stars += o.getComponent<RotateQuads>() != nullptr;
        if (const ChangeLightFence* light = o.getComponent<ChangeLightFence>()) {
            ++lights;
            changed += o.getComponent<MeshRenderer>()->material != light->lightRed;
        }
    });
    EXPECT_GT(stars, 0);
    EXPECT_GT(lights, 0);
    EXPECT_GT(changed, 0);
}

}  // namespace

// The grace after a revive shows on the hero in the run scene: he blinks, three changes a
// second, for as long as the grace lets obstacles through him, and is drawn as before once it
// ends, whatever the frame rate.
#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/RunState.h"
#include "render/GroundShadow.h"
#include "render/MeshRenderer.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"

namespace {

class GraceBlinkTest : public GameFixture {};

TEST_F(GraceBlinkTest, TheHeroBlinksThroughTheGraceAndNotAfterIt) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        restart(5);
        engine().setFixedFrameTime(dt);
        loadScene("game");
        engine().tick();
        SceneObject* hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        Controller& c = *hero->getComponent<Controller>();
        std::vector<MeshRenderer*> parts;
        std::vector<Vec4> own;
        for (MeshRenderer* r : hero->getComponentsInChildren<MeshRenderer>(true))
            if (!r->object().getComponent<GroundShadow>()) {
                parts.push_back(r);
                own.push_back(r->color);
            }
        ASSERT_FALSE(parts.empty());
        const auto drawnAsOwn = [&] {
            for (size_t i = 0; i < parts.size(); ++i)
                if (Vec3(parts[i]->color) != Vec3(own[i])) return false;
            return true;
        };
        const auto allFaded = [&] {
            for (size_t i = 0; i < parts.size(); ++i)
                if (std::abs(parts[i]->color.x - 0.4f * own[i].x) > 1e-4f) return false;
            return true;
        };
        engine().runSeconds(0.5);
        EXPECT_TRUE(drawnAsOwn()) << "blinking before any revive";

        // Revived: faded at once, and every part the same way at every frame.
        c.SavedLife();
        engine().tick();
        ASSERT_TRUE(c.coldr);
        EXPECT_TRUE(allFaded());
        std::vector<float> changes;  // grace seconds of each change
        bool wasFaded = true;
        while (c.coldr) {
            const float at = c.tc;
            engine().tick();
            if (!c.coldr) break;
            const bool faded = allFaded();
            EXPECT_TRUE(faded || drawnAsOwn()) << "at " << c.tc << " s the parts disagree";
            if (faded != wasFaded) changes.push_back(at);
            wasFaded = faded;
        }
        // 4 s, a change every third of a second: 11 of them before the end, never more than
        // three in a second.
        EXPECT_GE(changes.size(), 11u);
        for (size_t i = 3; i < changes.size(); ++i)
            EXPECT_GE(changes[i] - changes[i - 3], 1.0f - 1.5f * dt) << "a fourth change within a second";
        EXPECT_TRUE(drawnAsOwn()) << "still blinking after the grace";
        engine().runSeconds(1.0);
        EXPECT_TRUE(drawnAsOwn());
    }
}

}  // namespace

// Revives on the shipped content, where the hero, the HUD's offer ring and the street meet: each
// offer lasts the 4 s its ring shows, one crash costs one lamp, and through the grace period the
// street's solid obstacles pass him without pressing him into the street.
#include <algorithm>
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "core/RunState.h"
#include "physics/BoxCollider.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "screens/PauseMenu.h"
#include "ui/Image.h"

namespace {

class ReviveTest : public GameFixture {};

TEST_F(ReviveTest, EachOfferLastsItsRingAndACrashCostsOneLamp) {
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        SCOPED_TRACE("frame time " + std::to_string(dt));
        restart(3);
        engine().setFixedFrameTime(dt);
        loadScene("game");
        engine().tick();  // start: the blocks switch on their variants
        SceneObject* hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        Controller& c = *hero->getComponent<Controller>();
        PauseMenu& hud = *firstComponent<PauseMenu>();
        // Only the crates of the first variant on the second block, in the hero's lane; the
        // blocks after it are left bare.
        emptyStreet();
        SceneObject* crates = onlyObstacle(1, "Geo/Variant1", "Crates");
        ASSERT_NE(crates, nullptr);
        const float x = crates->transform().position().x;
        c.sw = x;
        hero->transform().setPosition(Vec3(x, 0.1f, 0.0f));
        Controller::roundLife = 2;

        const auto runUntil = [&](const auto& done, float seconds) {
            for (int i = 0; i < static_cast<int>(seconds / dt) && !done(); ++i) engine().tick();
            return done();
        };
        ASSERT_TRUE(runUntil([] { return Controller::lifesave; }, 6.0f)) << "no offer at the crates";
        // The player takes 0.8 s to press.
        engine().runSeconds(0.8);
        ASSERT_TRUE(Controller::lifesave);
        engine().queueOperation(c, "SavedLife");
        // The grace period: the crates pass him, and he stays on the street.
        float lowest = 1e9f;
        int offers = 0;
        bool offered = false;
        for (int i = 0; i < static_cast<int>(4.0f / dt) && !Controller::die; ++i) {
            engine().tick();
            lowest = std::min(lowest, hero->transform().position().y);
            offers += Controller::lifesave && !offered;
            offered = Controller::lifesave;
            if (Controller::lifesave) engine().queueOperation(c, "SavedLife");
        }
        EXPECT_EQ(offers, 0) << "the crates that stopped him offered again";
        EXPECT_EQ(Controller::roundLife, 1) << "lamps left after one crash";
        EXPECT_GT(lowest, 0.05f) << "pressed into the street";
        ASSERT_TRUE(runUntil([&] { return !c.coldr; }, 1.0f));
        ASSERT_FALSE(Controller::die);

        // A second crash with the lamp left, and nobody presses: the offer lapses when its ring
        // has run empty.
        Controller::roundLife = 1;  // (whatever the first crash took)
        SceneObject& wall = engine().createObject("Wall");
        wall.setTag("blocks");
        wall.transform().setPosition(hero->transform().position() + Vec3(0.0f, 1.4f, 0.65f));
        wall.transform().setLocalScale(Vec3(1.0f, 0.4f, 0.2f));
        wall.addComponent<BoxCollider>().setTrigger(true);
        ASSERT_TRUE(runUntil([] { return Controller::lifesave; }, 1.0f)) << "no second offer";
        float offer = 0.0f;
        while (Controller::lifesave && offer < 6.0f) {
            engine().tick();
            offer += dt;
        }
        EXPECT_TRUE(Controller::die);
        // The offer's 4 s start when its button shows, after the crash's beat.
        EXPECT_NEAR(offer, CrashBeat::kLength + 4.0f, 1.5f * dt) << "the second offer's length";
        EXPECT_NEAR(hud.SavB->fillAmount, 0.0f, 0.25f * 1.5f * dt) << "the ring when the offer lapsed";
    }
}

}  // namespace

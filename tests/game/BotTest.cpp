// The bot on the shipped run scene, where its own judgement decides whether the hero lives.
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "app/AppOptions.h"
#include "core/RunState.h"
#include "game/Bot.h"
#include "physics/Rigidbody.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "world/Generation.h"

namespace {

class BotTest : public GameFixture {};

// At the end of a flight the hero drops from high above the street into his lane as the street
// has brought it. The bot must see what stands on the road there, not what its rays pass over
// at his height: a stack of high crates he would land in front of is dodged by a lane change.
TEST_F(BotTest, ComingDownFromAFlightItDodgesAWallWhereHeWouldLand) {
    // How high the flight left him: a short flight, the shortest upgrade's, a long one.
    for (const float height : {5.0f, 7.6f, 12.0f}) {
        // The stack's near face reaches him just after he lands (falling at -15 from rest).
        const float ahead = std::sqrt(2.0f * (height - 0.1f) / 15.0f) + 0.15f;
        SCOPED_TRACE("from " + std::to_string(height) + " high");
        restart(11);
        loadScene("game");
        engine().tick();  // start: the blocks switch on their variants
        SceneObject* hero = engine().findWithTag("Player");
        ASSERT_NE(hero, nullptr);
        // Nothing on the street but one stack of high crates, three blocks on.
        emptyStreet();
        SceneObject* stack = onlyObstacle(2, "Geo/Variant3", "HighCrates");
        ASSERT_NE(stack, nullptr);
        const float lane = stack->transform().position().x;
        for (int i = 0; i < 1200 && stack->transform().position().z - 0.9f > ahead * GenerationState::speed; ++i) engine().tick();

        // The flight has just ended over the stack's lane.
        Controller& controller = *hero->getComponent<Controller>();
        controller.sw = lane;
        hero->transform().setPosition(Vec3(lane, height, 0.0f));
        hero->getComponent<Rigidbody>()->setVelocity(Vec3(0.0f));
        engine().createObject("Bot").addComponent<Bot>();
        for (int i = 0; i < 240 && !ControllerState::die && stack->transform().position().z > -2.0f; ++i) engine().tick();
        EXPECT_FALSE(ControllerState::die) << "he came down in front of the crates";
        EXPECT_FALSE(ControllerState::lifesave);
        EXPECT_LT(stack->transform().position().z, -2.0f) << "the stack never passed him";
    }
}

// Every block has a trigger across the street that sets the barrel cart off as the hero passes.
// The bot's rays must go on past it: low crates just behind it, in the hero's lane, are seen in
// time, not found when the rays' origin is inside the trigger and they are upon him. A person's
// reaction, even the quickest, needs them seen further off than the plain bot does.
TEST_F(BotTest, ItSeesPastTheBarrelCartsTriggerAcrossTheStreet) {
    AppOptions options = AppOptions::current();
    options.botSkill = 1.0f;
    options.seed = 4;
    AppOptions::setCurrent(options);
    struct PutBack {
        ~PutBack() { AppOptions::setCurrent(AppOptions{}); }
    } putBack;
    restart(11);
    loadScene("game");
    engine().tick();
    SceneObject* hero = engine().findWithTag("Player");
    ASSERT_NE(hero, nullptr);
    const auto& queue = engine().find("Track")->getComponent<Generation>()->queue();
    ASSERT_GE(queue.size(), 3u);
    ASSERT_NE(std::next(queue.begin(), 2)->get()->transform().find("Geo/BarrelTrigger"), nullptr);
    emptyStreet();
    SceneObject* stack = onlyObstacle(2, "Geo/Variant1", "Crates");
    ASSERT_NE(stack, nullptr);
    const Vec3 at = stack->transform().localPosition();
    stack->transform().setLocalPosition(Vec3(at.x, at.y, -9.0f + 0.5f + 0.3f + 0.9f));
    const float lane = stack->transform().position().x;
    Controller& controller = *hero->getComponent<Controller>();
    controller.sw = lane;
    hero->transform().setPosition(Vec3(lane, hero->transform().position().y, 0.0f));
    engine().createObject("Bot").addComponent<Bot>();
    for (int i = 0; i < 60 * 30 && !ControllerState::die && stack->transform().position().z > -2.0f; ++i) engine().tick();
    EXPECT_FALSE(ControllerState::die || ControllerState::lifesave) << "he ran into the crates behind the trigger";
    EXPECT_LT(stack->transform().position().z, -2.0f) << "the stack never passed him";
}

}  // namespace

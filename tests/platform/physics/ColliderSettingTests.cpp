// A collider's settings changed by hand between two steps, with nothing else moving: the physics
// world keeps each collider's shape until a setting or its scale changes, so every setting
// must reach the next step wherever the collider stands.
#include <functional>

#include "PhysicsTestSupport.h"

namespace {
// Where a collider stands: deep in a block (a child of a child of the top-level object), alone
// at the top, as a kinematic body's own solid, as a kinematic body's trigger. Each puts the
// collider's object at the world's origin.
struct Place {
    const char* what;
    bool trigger;
    std::function<SceneObject&(Engine&)> host;
};

std::vector<Place> places() {
    auto block = [](Engine& e) -> SceneObject& {
        SceneObject& root = e.createObject("Block");
        root.transform().setPosition(Vec3(0, 0, -2));
        auto cart = std::make_unique<SceneObject>("Cart");
        cart->transform().setLocalPosition(Vec3(0, 0, 1));
        auto load = std::make_unique<SceneObject>("Load");
        load->transform().setLocalPosition(Vec3(0, 0, 1));
        SceneObject& held = cart->addChild(std::move(load));
        root.addChild(std::move(cart));
        return held;
    };
    auto alone = [](Engine& e) -> SceneObject& { return e.createObject("Alone"); };
    auto body = [](Engine& e) -> SceneObject& {
        SceneObject& o = e.createObject("Body");
        o.addComponent<Rigidbody>().setKinematic(true);
        return o;
    };
    return {{"in a block", false, block}, {"alone", false, alone}, {"a body's own", false, body}, {"a body's trigger", true, body}};
}
}  // namespace

TEST_F(PhysicsTest, AShapeSettingChangedBetweenStepsIsMetAtTheNextStep) {
    // A ray from `from` along `dir` meets the collider's near side `before` and then `after`
    // the change away (box, sphere and capsule at their defaults: 1 m box, radii 0.5, the
    // capsule 2 m along y).
    struct Setting {
        const char* what;
        Collider& (*make)(SceneObject&);
        void (*change)(Collider&);
        Vec3 from, dir;
        float before, after;
    };
    const Vec3 alongZ(0, 0, 10), down(0, 10, 0);
    const Setting settings[] = {
        {"box size", [](SceneObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
         [](Collider& c) { static_cast<BoxCollider&>(c).setSize(Vec3(1, 1, 3)); }, alongZ, Vec3(0, 0, -1), 9.5f, 8.5f},
        {"box centre", [](SceneObject& o) -> Collider& { return o.addComponent<BoxCollider>(); },
         [](Collider& c) { c.setCenter(Vec3(0, 0, 1)); }, alongZ, Vec3(0, 0, -1), 9.5f, 8.5f},
        {"sphere radius", [](SceneObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
         [](Collider& c) { static_cast<SphereCollider&>(c).setRadius(2); }, alongZ, Vec3(0, 0, -1), 9.5f, 8.0f},
        {"sphere centre", [](SceneObject& o) -> Collider& { return o.addComponent<SphereCollider>(); },
         [](Collider& c) { c.setCenter(Vec3(0, 0, 1)); }, alongZ, Vec3(0, 0, -1), 9.5f, 8.5f},
        {"capsule radius", [](SceneObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setRadius(1); }, alongZ, Vec3(0, 0, -1), 9.5f, 9.0f},
        {"capsule height", [](SceneObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setHeight(4); }, down, Vec3(0, -1, 0), 9.0f, 8.0f},
        {"capsule direction", [](SceneObject& o) -> Collider& { return o.addComponent<CapsuleCollider>(); },
         [](Collider& c) { static_cast<CapsuleCollider&>(c).setDirection(2); }, alongZ, Vec3(0, 0, -1), 9.5f, 9.0f},
    };
    for (const Place& place : places()) {
        for (const Setting& s : settings) {
            SetUp();
            Collider& c = s.make(place.host(*engine));
            c.setTrigger(place.trigger);
            engine->runFrames(2);
            RaycastHit hit;
            ASSERT_TRUE(Physics::raycast(s.from, s.dir, hit, 20)) << s.what << ", " << place.what;
            ASSERT_EQ(hit.collider, &c) << s.what << ", " << place.what;
            ASSERT_NEAR(hit.distance, s.before, 1e-3f) << s.what << ", " << place.what;
            s.change(c);
            engine->runFrames(1);
            ASSERT_TRUE(Physics::raycast(s.from, s.dir, hit, 20)) << s.what << ", " << place.what;
            EXPECT_EQ(hit.collider, &c) << s.what << ", " << place.what;
            EXPECT_NEAR(hit.distance, s.after, 1e-3f) << s.what << ", " << place.what;
        }
    }
}

TEST_F(PhysicsTest, ASolidTurnedTriggerLetsTheBallOnItFallThrough) {
    for (const Place& place : places()) {
        if (place.trigger) continue;
        SetUp();
        auto& ground = place.host(*engine).addComponent<BoxCollider>();
        ground.setSize(Vec3(4, 1, 4));
        SphereCollider* s = nullptr;
        Rigidbody& ball = body("Ball", Vec3(0, 0.5f, 0), s);
        s->setRadius(0.25f);
        s->setCenter(Vec3(0, 0.25f, 0));
        ball.object().addComponent<ContactLog>();
        engine->runFrames(20);
        ASSERT_NEAR(ball.transform().position().y, 0.5f, 0.02f) << "resting on the box, " << place.what;
        ContactLog::lines.clear();
        ground.setTrigger(true);
        engine->runFrames(20);
        EXPECT_LT(ball.transform().position().y, 0.0f) << place.what;
        // Heard as a trigger from then on (the touch going on, or a new one).
        const std::string name = ground.object().name();
        EXPECT_GT(count("Ball enter " + name) + count("Ball stay " + name), 0u) << place.what;
    }
}

/*
 * Lets bodies fall, rest, collide and take forces, then compares their poses and velocities with
 * values worked out by hand. A frame is one step of 0.02 s, so 50 frames make a second, and a
 * speed of 1 over 10 frames moves a body 0.2. Bodies share one world within a test, which is why
 * they are spaced apart. The last two tests leave the usual order: one has no physics installed,
 * the other installs it after the objects exist.
 */
#include "PhysicsTestSupport.h"

// Bottom of each kind of body above the pivot's height, once the collider is set up.
struct FallCase {
    const char* name;
    float bottomOffset;  // the collider's lowest point relative to the pivot
    // Runs after the Rigidbody has been added, so the collider joins a body that already exists.
    void (*setUp)(SceneObject&);
};

TEST_F(PhysicsTest, BodyWithGravityFallsAndRestsOnABox) {
    // The offset is the collider's centre less half its height: 0.5 - 0.5 for the sphere, 0.8 -
    // 0.8 for the capsule, 0 - 0.25 for the box. A scale of 2 makes the last box 1 high, so its
    // bottom is at -0.5, which holds only if colliders follow the object's scale.
    const FallCase cases[] = {
        {"sphere", 0.0f, [](SceneObject& o) {
             auto& c = o.addComponent<SphereCollider>();
             c.setRadius(0.5f);
             c.setCenter(Vec3(0, 0.5f, 0));
         }},
        {"capsule", 0.0f, [](SceneObject& o) {
             auto& c = o.addComponent<CapsuleCollider>();
             c.setRadius(0.35f);
             c.setHeight(1.6f);
             c.setCenter(Vec3(0, 0.8f, 0));
         }},
        {"box", -0.25f, [](SceneObject& o) { o.addComponent<BoxCollider>().setSize(Vec3(0.5f)); }},
        {"scaled box", -0.5f, [](SceneObject& o) {
             o.transform().setLocalScale(Vec3(2.0f));
             o.addComponent<BoxCollider>().setSize(Vec3(0.5f));
         }},
    };
    float x = 0.0f;
    std::vector<std::pair<const FallCase*, Rigidbody*>> bodies;
    // Reaches from x = -20 to 20, so the bodies at 0, 4, 8 and 12 all land on it without touching
    // each other.
    box("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 4));  // top face at y = 0
    for (const auto& c : cases) {
        SceneObject& o = object(c.name, Vec3(x, 3.0f, 0));
        auto& rb = o.addComponent<Rigidbody>();
        c.setUp(o);
        bodies.emplace_back(&c, &rb);
        x += 4.0f;
    }
    engine->runFrames(10);
    for (auto [c, rb] : bodies) EXPECT_LT(rb->transform().position().y, 3.0f - 0.1f) << c->name << " should be falling";
    engine->runFrames(150);
    for (auto [c, rb] : bodies) {
        const float bottom = rb->transform().position().y + c->bottomOffset;
        EXPECT_NEAR(bottom, 0.0f, 0.02f) << c->name;
        // A low speed shows the body has come to rest rather than just passing this height.
        EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 0.05f) << c->name;
    }
}

TEST_F(PhysicsTest, KinematicBodyIgnoresGravityAndContactsLeaveItInPlace) {
    SceneObject& platform = object("Platform", Vec3(0, 1, 0));
    auto& kin = platform.addComponent<Rigidbody>();
    kin.isKinematic = true;
    platform.addComponent<BoxCollider>().setSize(Vec3(2, 0.5f, 2));
    // A dynamic box dropped onto it, and a static box it overlaps.
    SphereCollider* s = nullptr;
    Rigidbody& falling = body("Falling", Vec3(0, 3, 0), s);
    s->setCenter(Vec3(0, 0.5f, 0));
    // Spans x from 0.65 to 1.15 and so overlaps the platform, whose edge is at 1. The falling
    // sphere reaches only to 0.5 and stays clear of it.
    box("Wall", Vec3(0.9f, 1, 0), Vec3(0.5f, 2, 2));
    engine->runFrames(120);
    // Compared exactly: neither the load on top nor the overlap may shift a kinematic body at all.
    EXPECT_EQ(platform.transform().position(), Vec3(0, 1, 0));
    EXPECT_EQ(kin.velocity(), Vec3(0.0f));
    // The platform's top is at 1 + 0.25, and the sphere's centre is raised so that its bottom is
    // at the pivot.
    EXPECT_NEAR(falling.transform().position().y, 1.25f, 0.02f) << "rests on the kinematic platform";
    // Moved by its transform, it stays where it was put.
    platform.transform().setPosition(Vec3(0, 1.5f, 0));
    engine->runFrames(30);
    EXPECT_EQ(platform.transform().position(), Vec3(0, 1.5f, 0));
    // The raised top is at 1.5 + 0.25; the sphere has been pushed up out of the platform and rests
    // on it again.
    EXPECT_NEAR(falling.transform().position().y, 1.75f, 0.03f);
}

TEST_F(PhysicsTest, GravitySwitchesGlobalAndPerBody) {
    SphereCollider* s = nullptr;
    Rigidbody& floating = body("Floating", Vec3(0, 5, 0), s);
    floating.setUseGravity(false);
    Rigidbody& falling = body("Falling", Vec3(5, 5, 0), s);
    // Overrides the gravity set up with the engine; TearDown's reset keeps it from reaching later
    // tests.
    Physics::setGravity(Vec3(0, -15, 0));
    engine->runFrames(50);  // one second
    EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
    // One second at 15 per second squared, starting from rest.
    EXPECT_NEAR(falling.velocity().y, -15.0f, 0.01f);
    // Switched off in mid-fall, the body keeps the velocity it has.
    falling.setUseGravity(false);
    engine->runFrames(10);
    EXPECT_NEAR(falling.velocity().y, -15.0f, 0.01f);
    floating.setUseGravity(true);
    // One step must be enough, even though the body has hung motionless for 60 frames.
    engine->runFrames(1);
    EXPECT_LT(floating.velocity().y, 0.0f);
}

TEST_F(PhysicsTest, VelocityChangeIgnoresMassWhileImpulseDoesNot) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedUp;
    };
    // VelocityChange adds 4 whatever the mass, while Impulse divides by it: 4 / 10 = 0.4 for the
    // last row.
    const Case cases[] = {{ForceMode::VelocityChange, 1, 4}, {ForceMode::VelocityChange, 10, 4},
                          {ForceMode::Impulse, 1, 4}, {ForceMode::Impulse, 10, 0.4f}};
    std::vector<Rigidbody*> bodies;
    float x = 0;
    for (const auto& c : cases) {
        SphereCollider* s = nullptr;
        Rigidbody& rb = body("B", Vec3(x += 3, 0, 0), s);
        // Fields are written directly here because no frame has run yet; tests that switch a body
        // in mid-run go through setUseGravity or setKinematic.
        rb.useGravity = false;
        rb.mass = c.mass;
        bodies.push_back(&rb);
    }
    engine->runFrames(1);
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->addForce(Vec3(0, 4, 0), cases[i].mode);
    // The new velocity can be read at once, before any step has used it.
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().y, cases[i].expectedUp, 1e-4f) << i;
    engine->runFrames(5);
    // Five frames are 0.1 s, so a speed of 4 gives 0.4 and a speed of 0.4 gives 0.04.
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->transform().position().y, cases[i].expectedUp * 0.1f, 1e-3f) << i;
}

TEST_F(PhysicsTest, KinematicSwitchFreezesAndReleasesTheBody) {
    SphereCollider* s = nullptr;
    Rigidbody& rb = body("Hero", Vec3(0, 10, 0), s);
    engine->runFrames(20);
    const float y = rb.transform().position().y;
    ASSERT_LT(y, 10.0f);
    // The body is already falling here, and the speed it has gained must not carry it on.
    rb.setKinematic(true);
    engine->runFrames(20);
    EXPECT_FLOAT_EQ(rb.transform().position().y, y) << "frozen while kinematic";
    rb.setKinematic(false);
    engine->runFrames(5);
    EXPECT_LT(rb.transform().position().y, y) << "falls again";
}

TEST_F(PhysicsTest, StaticBoxMovedUnderARestingBodyDoesNotCarryIt) {
    BoxCollider& ground = box("Block", Vec3(0, -0.5f, 0), Vec3(4, 1, 20));
    SphereCollider* s = nullptr;
    Rigidbody& rb = body("Hero", Vec3(0, 0.2f, 0), s);
    s->setCenter(Vec3(0, 0.5f, 0));
    s->setRadius(0.5f);
    engine->runFrames(60);
    const Vec3 rest = rb.transform().position();
    ASSERT_NEAR(rest.y, 0.0f, 0.02f);
    // The track comes towards the hero by transform, as fast as it runs in the game.
    for (int i = 0; i < 25; ++i) {  // 7 of the block's 10 units ahead
        // Each frame moves the block by 0.28, 7 in all. It then spans z from -17 to 3, so the hero
        // at z = 0 still has ground beneath him.
        ground.transform().translate(Vec3(0, 0, -14.0f * 0.02f), Space::World);
        engine->runFrames(1);
    }
    // The box is static and merely placed anew each frame, so friction must not drag the hero
    // along with it.
    EXPECT_NEAR(rb.transform().position().z, rest.z, 1e-3f);
    EXPECT_NEAR(rb.transform().position().x, rest.x, 1e-3f);
    EXPECT_NEAR(rb.transform().position().y, 0.0f, 0.02f) << "still standing on the block";
}

TEST_F(PhysicsTest, SettingPositionTeleportsAndKeepsVelocity) {
    SphereCollider* s = nullptr;
    Rigidbody& rb = body("Hero", Vec3(0, 0, 0), s);
    rb.useGravity = false;
    rb.setVelocity(Vec3(0, 0, 1));
    engine->runFrames(1);
    rb.transform().setPosition(Vec3(3, 0, 0));  // a lane change
    engine->runFrames(1);
    EXPECT_NEAR(rb.transform().position().x, 3.0f, 1e-5f);
    // setPosition also put z back to 0, so only the one step since then counts: 0.02, not 0.04.
    EXPECT_NEAR(rb.transform().position().z, 0.02f, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, LayerMatrixLetsIgnoredLayersPassThrough) {
    const int hero = Layers::nameToLayer("Runa-Hero");
    const int guard = Layers::nameToLayer("Guard");
    ASSERT_GE(hero, 0);
    ASSERT_GE(guard, 0);
    // The test rests on this pair being ignored in the loaded settings, so it stops here if that
    // changes.
    ASSERT_TRUE(Physics::getIgnoreLayerCollision(hero, guard)) << "content/physics.json ignores hero against guard";
    BoxCollider& guardFloor = box("GuardFloor", Vec3(0, -0.5f, 0), Vec3(2, 1, 2));
    guardFloor.object().setLayer(guard);
    box("Default", Vec3(4, -0.5f, 0), Vec3(2, 1, 2));
    SphereCollider* s = nullptr;
    Rigidbody& a = body("HeroOverGuard", Vec3(0, 1, 0), s);
    a.object().setLayer(hero);
    Rigidbody& b = body("HeroOverDefault", Vec3(4, 1, 0), s);
    b.object().setLayer(hero);
    engine->runFrames(60);
    // The floor's underside is at y = -1, so below -2 the body has gone right through.
    EXPECT_LT(a.transform().position().y, -2.0f);
    // Its sphere is centred on the pivot, so at rest the pivot stays above the floor's top at y =
    // 0.
    EXPECT_GT(b.transform().position().y, 0.0f);
}

TEST_F(PhysicsTest, TemplateCopiesGetTheirOwnBodies) {
    // Built outside the engine: only the two copies made by instantiate take part in the
    // simulation.
    SceneObject model("Model");
    auto& rb = model.addComponent<Rigidbody>();
    rb.mass = 3;
    rb.useGravity = false;
    model.addComponent<SphereCollider>().setRadius(0.25f);
    SceneObject& a = engine->instantiate(model, Vec3(0, 0, 0), Quat(1, 0, 0, 0));
    SceneObject& b = engine->instantiate(model, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    a.getComponent<Rigidbody>()->setVelocity(Vec3(1, 0, 0));
    engine->runFrames(10);
    EXPECT_EQ(b.getComponent<Rigidbody>()->mass, 3.0f);
    EXPECT_EQ(b.getComponent<SphereCollider>()->radius(), 0.25f);
    // Only the first copy was given a speed: 1 over 10 frames is 0.2, and the second stays at 5. A
    // body shared between them would move both or neither.
    EXPECT_NEAR(a.transform().position().x, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 5.0f);
    EXPECT_EQ(model.transform().position(), Vec3(0.0f)) << "the template is not simulated";
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(Vec3(5, 5, 0), Vec3(0, -1, 0), hit, 10));
    EXPECT_EQ(hit.collider, b.getComponent<SphereCollider>());
}

// Uses TEST rather than the fixture, as SetUp would install physics.
TEST(PhysicsWithoutWorld, CollidersLiveAndDieWithoutAPhysicsSystem) {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPhysicsTypes();
    Engine engine;
    engine.setFixedFrameTime(0.02f);
    SceneObject& o = engine.createObject("Lonely");
    auto& rb = o.addComponent<Rigidbody>();
    o.addComponent<BoxCollider>();
    rb.setVelocity(Vec3(0, 2, 0));
    // With no world to hold it, the velocity set has to be kept and returned all the same.
    EXPECT_EQ(rb.velocity(), Vec3(0, 2, 0));
    RaycastHit hit;
    EXPECT_FALSE(Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10));
    engine.destroy(o);
    engine.runFrames(2);
    // Counted after two frames, so the removal need not happen inside destroy itself.
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(PhysicsTest, PhysicsInstalledAfterTheSceneTakesItsColliders) {
    // Drops the engine from SetUp, which already has physics, for one that is still without.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->setFixedFrameTime(0.02f);
    box("Ground", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    SphereCollider* s = nullptr;
    Rigidbody& rb = body("Ball", Vec3(0, 2, 0), s);
    s->setCenter(Vec3(0, 0.5f, 0));
    // Comes after the objects on purpose: colliders and bodies made earlier have to be taken into
    // the new world.
    installPhysics(*engine, AppOptions{});
    engine->runFrames(100);
    EXPECT_NEAR(rb.transform().position().y, 0.0f, 0.02f);
}

#include "PhysicsTestSupport.h"

#include "log/Log.h"
#include "physics/PhysicsWorld.h"

class ContactTest : public PhysicsTest {
protected:
    // A kinematic trigger that the test moves along x through a body standing at x = 0.
    SceneObject& movingTrigger(float startX) {
        SceneObject& t = object("Gate", Vec3(startX, 0, 0));
        auto& rb = t.addComponent<Rigidbody>();
        rb.isKinematic = true;
        auto& c = t.addComponent<BoxCollider>();
        c.setTrigger(true);
        c.setSize(Vec3(0.5f));
        t.addComponent<ContactLog>();
        return t;
    }
    SceneObject& target() {
        BoxCollider& b = box("Barrel", Vec3(0, 0, 0), Vec3(0.5f));
        b.object().addComponent<ContactLog>();
        return b.object();
    }
    // What one object heard, with runs of "stay" squeezed to one, so orders read plainly.
    static std::vector<std::string> squeezed(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& l : heardBy(name))
            if (out.empty() || out.back() != l || l.find(" stay ") == std::string::npos) out.push_back(l);
        return out;
    }
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(ContactTest, TriggerMovingThroughABodyEntersStaysAndExits) {
    SceneObject& gate = movingTrigger(-2);
    target();
    for (int i = 0; i < 40; ++i) {
        gate.transform().translate(Vec3(0.1f, 0, 0), Space::World);
        engine->runFrames(1);
    }
    EXPECT_EQ(squeezed("Gate"), (std::vector<std::string>{"Gate enter Barrel", "Gate stay Barrel", "Gate exit Barrel"}));
    EXPECT_EQ(squeezed("Barrel"), (std::vector<std::string>{"Barrel enter Gate", "Barrel stay Gate", "Barrel exit Gate"}));
    EXPECT_EQ(count("Gate stay Barrel"), count("Barrel stay Gate"));
    // Overlapping from x = -0.5 to 0.5: about ten steps inside.
    EXPECT_GE(count("Gate stay Barrel"), 8u);
    EXPECT_LE(count("Gate stay Barrel"), 11u);
}

TEST_F(ContactTest, DisablingEndsContactsWithExitReports) {
    struct Case {
        const char* what;
        void (*cut)(SceneObject& gate, SceneObject& barrel);
        std::vector<std::string> after;  // reports once cut
    };
    const Case cases[] = {
        {"trigger collider disabled", [](SceneObject& g, SceneObject&) { g.getComponent<BoxCollider>()->setEnabled(false); },
         {"Gate exit Barrel", "Barrel exit Gate"}},
        {"barrel collider disabled", [](SceneObject&, SceneObject& b) { b.getComponent<BoxCollider>()->setEnabled(false); },
         {"Gate exit Barrel", "Barrel exit Gate"}},
        {"barrel object hidden", [](SceneObject&, SceneObject& b) { b.setActive(false); }, {"Gate exit Barrel"}},
        {"gate's body disabled", [](SceneObject& g, SceneObject&) { g.getComponent<Rigidbody>()->setEnabled(false); },
         {"Gate exit Barrel", "Barrel exit Gate"}},
    };
    for (const auto& c : cases) {
        SetUp();
        SceneObject& gate = movingTrigger(-0.2f);
        SceneObject& barrel = target();
        engine->runFrames(3);
        ASSERT_EQ(count("Gate enter Barrel"), 1u) << c.what;
        ASSERT_GE(count("Gate stay Barrel"), 1u) << c.what;
        ContactLog::lines.clear();
        c.cut(gate, barrel);
        engine->runFrames(5);
        EXPECT_EQ(sorted(ContactLog::lines), sorted(c.after)) << c.what;
    }
}

TEST_F(ContactTest, ChildColliderReportsToItsBodysObjectToo) {
    SceneObject& hero = object("Hero", Vec3(0, 0, 0));
    auto& rb = hero.addComponent<Rigidbody>();
    rb.useGravity = false;
    hero.addComponent<ContactLog>();
    auto field = std::make_unique<SceneObject>("MagnetField");
    auto& f = field->addComponent<SphereCollider>();
    f.setTrigger(true);
    f.setRadius(2);
    field->addComponent<ContactLog>();
    hero.addChild(std::move(field));
    BoxCollider& coin = box("Coin", Vec3(0, 0, 1.5f), Vec3(0.3f), true);
    engine->runFrames(1);
    EXPECT_EQ(count("MagnetField enter Coin"), 1u);
    EXPECT_EQ(count("Hero enter Coin"), 1u) << "the body's object hears its child's trigger";
    EXPECT_EQ(ContactLog::lines.size(), 2u) << "the coin has no ContactLog";
    (void)coin;
}

TEST_F(ContactTest, CollisionEnterOnceForBothWithTheOtherCollider) {
    BoxCollider& ground = box("Ground", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    ground.object().addComponent<ContactLog>();
    SphereCollider* s = nullptr;
    Rigidbody& ball = body("Ball", Vec3(0, 1, 0), s);
    s->setCenter(Vec3(0, 0.5f, 0));
    ball.object().addComponent<ContactLog>();
    engine->runFrames(100);
    EXPECT_EQ(count("Ball collide Ground"), 1u);
    EXPECT_EQ(count("Ground collide Ball"), 1u);
    ASSERT_EQ(ContactLog::collisions.size(), 2u);
    for (const Collision& c : ContactLog::collisions) {
        ASSERT_FALSE(c.contacts.empty());
        // Each side's normal points from the other towards itself; the ball fell at ~4.4 m/s.
        const bool forBall = c.collider == &ground;
        EXPECT_NEAR(c.contacts[0].normal.y, forBall ? 1.0f : -1.0f, 1e-3f);
        EXPECT_NEAR(std::abs(c.relativeVelocity.y), 4.4f, 0.3f);
        EXPECT_EQ(c.rigidbody, forBall ? nullptr : &ball);
    }
    // Static against static, or a kinematic body against static, never reports a collision.
    SceneObject& k = object("Kinematic", Vec3(0, 0.5f, 3));
    k.addComponent<Rigidbody>().isKinematic = true;
    k.addComponent<BoxCollider>();
    k.addComponent<ContactLog>();
    box("Post", Vec3(0, 0.5f, 3.2f), Vec3(1)).object().addComponent<ContactLog>();
    engine->runFrames(5);
    EXPECT_EQ(ContactLog::collisions.size(), 2u);
}

// A hook that disables, destroys or throws must not disturb the others.
class Rough : public Component {
public:
    static inline int mode = 0;
    void onTriggerEnter(Collider& other) override {
        if (mode == 0) other.object().setActive(false);
        if (mode == 1) Engine::get().destroy(other.object());
        if (mode == 2) throw std::runtime_error("boom");
        if (mode == 3) object().setActive(false);
    }
};

TEST_F(ContactTest, HooksThatDisableDestroyOrThrowAreContained) {
    TypeRegistry::instance().add<Rough>("Rough");
    for (int mode = 0; mode < 4; ++mode) {
        SetUp();
        Rough::mode = mode;
        SceneObject& gate = movingTrigger(-0.2f);
        gate.addComponent<Rough>();
        SceneObject& barrel = target();
        Ref<SceneObject> barrelRef(&barrel);
        Log::setQuiet(true);
        Log::startCapture();
        engine->runFrames(5);
        const auto log = Log::stopCapture();
        Log::setQuiet(false);
        EXPECT_EQ(count("Gate enter Barrel"), 1u) << mode;
        switch (mode) {
            case 0:  // the barrel hidden from the gate's hook: the gate hears it leave
                EXPECT_EQ(count("Gate stay Barrel"), 0u);
                EXPECT_EQ(count("Gate exit Barrel"), 1u);
                break;
            case 1:  // destroyed at the end of the frame: no more reports either way
                EXPECT_FALSE(barrelRef);
                EXPECT_EQ(count("Barrel enter Gate"), 1u);
                EXPECT_EQ(heardBy("Gate"), std::vector<std::string>{"Gate enter Barrel"});
                break;
            case 2:  // the fault is logged with the hook, and the contact goes on
                ASSERT_FALSE(log.empty());
                EXPECT_NE(log.front().find("Rough.onTriggerEnter"), std::string::npos) << log.front();
                EXPECT_EQ(count("Barrel enter Gate"), 1u);
                EXPECT_GE(count("Gate stay Barrel"), 3u);
                break;
            case 3:  // the gate hides itself: the barrel hears it leave
                EXPECT_EQ(count("Barrel enter Gate"), 1u);
                EXPECT_EQ(count("Barrel exit Gate"), 1u);
                EXPECT_EQ(count("Gate stay Barrel"), 0u);
                break;
        }
    }
}

// A trigger that changes size where it stands (a coin shrinking on its way to the magnet) meets
// and leaves the others by its new size, and rays see that size too.
TEST_F(ContactTest, TriggerThatShrinksOrGrowsMeetsOthersByItsNewSize) {
    SceneObject& field = object("Field", Vec3(0, 0, 0));
    field.addComponent<Rigidbody>().isKinematic = true;
    auto& box = field.addComponent<BoxCollider>();
    box.setTrigger(true);
    box.setSize(Vec3(2.0f));
    field.addComponent<ContactLog>();
    SceneObject& coin = object("Coin", Vec3(1.4f, 0, 0));  // radius 0.5 reaches into the field by 0.1
    auto& sphere = coin.addComponent<SphereCollider>();
    sphere.setTrigger(true);
    sphere.setRadius(0.5f);
    struct Step {
        float scale;
        std::vector<std::string> heard;  // by the field, in the frame after the change
        float rayDistance;               // from x = 3 towards the field
    };
    const Step steps[] = {
        {1.0f, {"Field enter Coin"}, 1.1f},
        {0.5f, {"Field exit Coin"}, 1.35f},  // radius 0.25: clear by 0.15
        {0.5f, {}, 1.35f},
        {0.9f, {"Field enter Coin"}, 1.15f},  // radius 0.45: in by 0.05
        {0.9f, {"Field stay Coin"}, 1.15f},
    };
    for (const Step& s : steps) {
        ContactLog::lines.clear();
        coin.transform().setLocalScale(Vec3(s.scale));
        engine->runFrames(1);
        EXPECT_EQ(heardBy("Field"), s.heard) << "scale " << s.scale;
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(Vec3(3, 0, 0), Vec3(-1, 0, 0), hit, 10.0f, ~0)) << "scale " << s.scale;
        EXPECT_EQ(hit.collider, &sphere);
        EXPECT_NEAR(hit.distance, s.rayDistance, 1e-3f) << "scale " << s.scale;
    }
}

// Reports of one step come in the order their pairs began to touch, whatever order the colliders
// were made in or wherever they lie in memory, so a replay hears them in the same order.
TEST_F(ContactTest, StayReportsComeInTheOrderThePairsBeganToTouch) {
    SceneObject& field = object("Field", Vec3(-4.6f, 0, 0));  // its leading face at x = 0.4
    field.addComponent<Rigidbody>().isKinematic = true;
    auto& zone = field.addComponent<BoxCollider>();
    zone.setTrigger(true);
    zone.setSize(Vec3(10, 1, 1));
    field.addComponent<ContactLog>();
    for (int x : {3, 1, 4, 2}) box("Coin" + std::to_string(x), Vec3(static_cast<float>(x), 0, 0), Vec3(0.4f), true);
    for (int i = 0; i < 8; ++i) {
        field.transform().translate(Vec3(0.5f, 0, 0), Space::World);
        engine->runFrames(1);
    }
    ASSERT_EQ(count("Field enter Coin4"), 1u) << "all four in the field";
    ContactLog::lines.clear();
    engine->runFrames(1);
    EXPECT_EQ(heardBy("Field"), (std::vector<std::string>{"Field stay Coin1", "Field stay Coin2", "Field stay Coin3", "Field stay Coin4"}));
}

// Bullet keeps a few hundred contacts in pools made up front; past that it must take them from
// the heap, so a crowd larger than the pools collides and rests like a small one.
TEST_F(ContactTest, MoreTouchingPairsThanThePoolsHoldAllCollideAndRest) {
    constexpr int kBalls = 300;  // more than the 256 pooled
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < kBalls; ++i) {
        const float x = 2.0f * static_cast<float>(i % 20), z = 2.0f * static_cast<float>(i / 20);
        box("Ground", Vec3(x, -0.5f, z), Vec3(1.5f, 1, 1.5f));
        SphereCollider* s = nullptr;
        Rigidbody& ball = body("Ball" + std::to_string(i), Vec3(x, 1, z), s);
        s->setCenter(Vec3(0, 0.5f, 0));
        ball.object().addComponent<ContactLog>();
        balls.push_back(&ball);
    }
    engine->runFrames(100);
    for (int i = 0; i < kBalls; ++i) {
        const std::string name = "Ball" + std::to_string(i);
        EXPECT_EQ(count(name + " collide Ground"), 1u) << name;
        EXPECT_NEAR(balls[i]->object().transform().position().y, 0.0f, 0.05f) << name;
    }
}

// The broadphase starts with room for a few hundred entries and grows when a world needs more:
// an overlap going on while it grows goes on without an exit, and what joined after the growth
// is found by contacts and rays like what was there before.
TEST_F(ContactTest, AWorldOutgrowingTheBroadphaseKeepsItsContactsAndRays) {
    PhysicsWorld* world = PhysicsWorld::current();
    ASSERT_NE(world, nullptr);
    SceneObject& gate = movingTrigger(0);
    target();
    engine->runFrames(3);
    ASSERT_EQ(squeezed("Gate"), (std::vector<std::string>{"Gate enter Barrel", "Gate stay Barrel"}));
    const size_t room = world->broadphaseRoom();
    const int extra = static_cast<int>(room) * 2 + 10;  // every top-level collider is an entry of its own
    for (int i = 0; i < extra; ++i) box("Post" + std::to_string(i), Vec3(10.0f + 2.0f * static_cast<float>(i), 0, 0), Vec3(0.5f));
    engine->runFrames(3);
    EXPECT_GT(world->broadphaseEntries(), room);
    EXPECT_GE(world->broadphaseRoom(), world->broadphaseEntries());
    EXPECT_EQ(squeezed("Gate"), (std::vector<std::string>{"Gate enter Barrel", "Gate stay Barrel"}));
    // The gate leaves the barrel and drives onto the last post: an exit, then an enter there.
    const Vec3 last(10.0f + 2.0f * static_cast<float>(extra - 1), 0, 0);
    gate.getComponent<Rigidbody>()->object().transform().setPosition(last);
    engine->runFrames(2);
    EXPECT_EQ(count("Gate exit Barrel"), 1u);
    EXPECT_EQ(count("Gate enter Post" + std::to_string(extra - 1)), 1u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(last + Vec3(-2, 5, 0), Vec3(0, -1, 0), hit, 10.0f, ~0));
    EXPECT_EQ(hit.collider->object().name(), "Post" + std::to_string(extra - 2));
}

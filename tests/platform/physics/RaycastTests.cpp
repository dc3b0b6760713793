/*
 * Casts rays into small scenes and checks which collider is reported, and at what distance, point
 * and normal. Tests place colliders, run frames so that physics takes in their poses, then call
 * Physics::raycast. The rules they pin down are that the nearest collider wins, triggers count, a
 * collider around the ray's origin is skipped, and moved transforms are seen only after a step or
 * a sync.
 */
#include "PhysicsTestSupport.h"

class RaycastTest : public PhysicsTest {};

TEST_F(RaycastTest, FirstColliderAlongTheRayWithinItsLength) {
    // Along +z: a box trigger, then a sphere, then a capsule lying along x.
    BoxCollider& trigger = box("Coin", Vec3(0, 0, 2), Vec3(1), true);
    auto& sphere = object("Vase", Vec3(0, 0, 5)).addComponent<SphereCollider>();
    auto& capsule = object("Log", Vec3(0, 0, 9)).addComponent<CapsuleCollider>();
    capsule.setDirection(0);
    capsule.setRadius(0.5f);
    // The height includes the round ends, so the capsule reaches from x = -2 to x = 2.
    capsule.setHeight(4);
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 dir;
        float length;
        Collider* expected;
        float distance;
        Vec3 normal;
    };
    // Along z the trigger spans 1.5 to 2.5, the sphere 4.5 to 5.5 and the capsule 8.5 to 9.5. A
    // ray of 1.4 from the origin thus ends 0.1 short of the trigger, and one from the sphere's
    // centre meets the capsule after 8.5 - 5 = 3.5. Along x from -5, the capsule's end at -2 is 3
    // away.
    const Case cases[] = {
        {"hits a trigger", Vec3(0, 0, 0), Vec3(0, 0, 1), 10, &trigger, 1.5f, Vec3(0, 0, -1)},
        {"too short", Vec3(0, 0, 0), Vec3(0, 0, 1), 1.4f, nullptr, 0, Vec3(0)},
        {"direction need not be unit", Vec3(0, 0, 0), Vec3(0, 0, 7), 10, &trigger, 1.5f, Vec3(0, 0, -1)},
        {"from inside the trigger: skips it", Vec3(0, 0, 2), Vec3(0, 0, 1), 10, &sphere, 2.5f, Vec3(0, 0, -1)},
        {"from inside the sphere: skips it", Vec3(0, 0, 5), Vec3(0, 0, 1), 10, &capsule, 3.5f, Vec3(0, 0, -1)},
        {"capsule's round end", Vec3(-5, 0, 9), Vec3(1, 0, 0), 10, &capsule, 3.0f, Vec3(-1, 0, 0)},
        {"backwards from the capsule", Vec3(0, 0, 9), Vec3(0, 0, -1), 10, &sphere, 3.5f, Vec3(0, 0, 1)},
        {"nothing behind", Vec3(0, 0, 0), Vec3(0, 0, -1), 100, nullptr, 0, Vec3(0)},
        {"zero direction", Vec3(0, 0, 0), Vec3(0), 100, nullptr, 0, Vec3(0)},
        {"endless", Vec3(0, 0, 10), Vec3(0, 0, -1), std::numeric_limits<float>::infinity(), &capsule, 0.0f, Vec3(0)},
    };
    engine->runFrames(1);
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool found = Physics::raycast(c.origin, c.dir, hit, c.length);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        // Checked on a miss too: the collider must then be null.
        EXPECT_EQ(hit.collider, c.expected) << c.what;
        // A zero normal in a row means that only the collider is compared. The endless row uses
        // this: its distance of 0 is a filler, as the capsule's surface is really 0.5 away.
        if (!found || c.normal == Vec3(0)) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        // Distance is in world units, not in multiples of the direction: with (0, 0, 7) the point
        // still lies 1.5 along the ray. The zero direction never gets here, where normalize could
        // not handle it.
        EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.dir) * c.distance), 0.0f, 1e-3f) << c.what;
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f) << c.what;
    }
}

TEST_F(RaycastTest, LayerMaskSelectsLayers) {
    const int hero = Layers::nameToLayer("Runa-Hero");
    box("Near", Vec3(0, 0, 2), Vec3(1)).object().setLayer(hero);
    BoxCollider& far = box("Far", Vec3(0, 0, 5), Vec3(1));
    engine->runFrames(1);
    RaycastHit hit;
    // Bit n of the mask stands for layer n, so the inverted mask lets the ray pass through Near,
    // and the plain one below meets nothing else.
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 10, ~(1 << hero)));
    EXPECT_EQ(hit.collider, &far);
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 10, 1 << hero));
    EXPECT_EQ(hit.object().name(), "Near");
    // A layer changed since the last step counts at once.
    far.object().setLayer(hero);
    // Starts at z = 3, behind Near, which would otherwise be met first now that both share a
    // layer. No frame runs between the layer change and this ray.
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, 3), Vec3(0, 0, 1), hit, 10, 1 << hero));
    EXPECT_EQ(hit.collider, &far);
}

// The nearest of a block's children is the one met, whichever way the ray runs through the
// block (and so in whatever order its children come up), spheres and boxes alike.
TEST_F(RaycastTest, TheNearestChildOfABlockWhicheverWayTheRayRuns) {
    SceneObject& block = object("Block", Vec3(0));
    std::vector<Collider*> row;
    for (int i = 0; i < 8; ++i) {
        auto o = std::make_unique<SceneObject>("Part" + std::to_string(i));
        o->transform().setLocalPosition(Vec3(0, 0, 2.0f * i));
        // Boxes sit at even places and spheres at odd ones. The stored pointers stay valid when
        // the part is handed over, since moving a unique_ptr does not move the object.
        if (i % 2) row.push_back(&o->addComponent<SphereCollider>());
        else row.push_back(&o->addComponent<BoxCollider>());
        block.addChild(std::move(o));
    }
    engine->runFrames(1);
    for (int from = 0; from < 8; ++from) {
        for (float dir : {1.0f, -1.0f}) {
            const int next = from + static_cast<int>(dir);
            RaycastHit hit;
            // The ray starts midway between two parts: from 3 going up it starts at z = 7, and
            // Part4's face is at 7.5. The length of 20 keeps the parts beyond within reach, so the
            // nearest really has to be picked. The height of 0.1 makes a sphere's surface about
            // 0.51 away instead of 0.5, hence the tolerance of 0.02.
            const bool found = Physics::raycast(Vec3(0, 0.1f, 2.0f * from + dir), Vec3(0, 0, dir), hit, 20);
            // Past either end of the row the ray leads away from the parts.
            if (next < 0 || next > 7) {
                EXPECT_FALSE(found) << "from " << from << " towards " << dir;
                continue;
            }
            ASSERT_TRUE(found) << "from " << from << " towards " << dir;
            EXPECT_EQ(hit.collider, row[static_cast<size_t>(next)]) << "from " << from << " towards " << dir;
            EXPECT_NEAR(hit.distance, 0.5f, 0.02f) << "from " << from << " towards " << dir;
        }
    }
}

TEST_F(RaycastTest, GroundProbeFromARestingBodysFeetFindsTheGround) {
    // The hero's pivot is the bottom of his capsule; resting, it sinks a hair into the block.
    BoxCollider& ground = box("Block", Vec3(0, -0.5f, 0), Vec3(4, 1, 4));
    ground.object().setTag("blocks");
    CapsuleCollider* cc = nullptr;
    Rigidbody& hero = body("Hero", Vec3(0, 1, 0), cc);
    cc->setRadius(0.35f);
    cc->setHeight(1.6f);
    cc->setCenter(Vec3(0, 0.8f, 0));
    engine->runFrames(80);
    RaycastHit hit;
    // The ray starts at the capsule's lowest point, perhaps a hair below the block's top face at y
    // = 0. The block must be found even so, at almost no distance; only a start deep inside skips
    // it.
    ASSERT_TRUE(Physics::raycast(hero.transform().position(), Vec3(0, -1, 0), hit, 0.28f));
    EXPECT_EQ(hit.collider, &ground) << "not the hero's own capsule";
    EXPECT_TRUE(hit.object().compareTag("blocks"));
    EXPECT_LT(hit.distance, 0.02f);
    // Lifted half a metre, the probe is too short; deep inside the block, the block is skipped.
    EXPECT_FALSE(Physics::raycast(hero.transform().position() + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 0.28f));
    EXPECT_FALSE(Physics::raycast(Vec3(0, -0.5f, 0), Vec3(0, -1, 0), hit, 0.28f));
}

TEST_F(RaycastTest, RaysSeeTheLastStepUnlessSynced) {
    BoxCollider& b = box("Moving", Vec3(0, 0, 2), Vec3(1));
    engine->runFrames(1);
    b.transform().setPosition(Vec3(0, 0, 20));
    RaycastHit hit;
    EXPECT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 5)) << "poses of the last physics step";
    // Hands the new pose to physics without running a frame. The box's near face is then at 19.5,
    // far beyond the ray's 5.
    Physics::syncTransforms();
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 5));
    // A collider made since the last step is found at once; a disabled one is not.
    BoxCollider& fresh = box("Fresh", Vec3(0, 0, 3), Vec3(1));
    ASSERT_TRUE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 5));
    EXPECT_EQ(hit.collider, &fresh);
    fresh.setEnabled(false);
    EXPECT_FALSE(Physics::raycast(Vec3(0), Vec3(0, 0, 1), hit, 5));
}

TEST_F(RaycastTest, ChildColliderOfABodyIsHitAndNamesItsBody) {
    SceneObject& hero = object("Hero", Vec3(0, 0, 0));
    auto& rb = hero.addComponent<Rigidbody>();
    rb.useGravity = false;
    auto child = std::make_unique<SceneObject>("Shield");
    child->transform().setLocalPosition(Vec3(0, 0, 3));
    auto& shield = child->addComponent<BoxCollider>();
    hero.addChild(std::move(child));
    engine->runFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), hit, 20));
    EXPECT_EQ(hit.collider, &shield);
    // The collider sits on the child and the body on its parent, so the hit has to find the body
    // up the hierarchy.
    EXPECT_EQ(hit.rigidbody(), &rb);
    // The shield's near face is at 3 - 0.5 = 2.5, and the ray starts at -5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

// The colliders of one top-level object (a block of the track) share one broadphase entry per
// layer and trigger flag: what can go wrong is a child that leaves, comes back, moves inside
// the block or is reported as its neighbour, and a block that goes while contacts are live.
#include "PhysicsTestSupport.h"

#include "physics/PhysicsWorld.h"

// Casts a ray down onto the block's ground and onto its own box as it is switched off: while a
// block goes, the colliders already gone must be out of reach and those still there in it.
class RayAsItGoes : public Component {
public:
    static inline Collider* ground = nullptr;
    static inline Collider* own = nullptr;
    static inline bool cast = false;
    void onDisable() override {
        RaycastHit hit;
        const int notHero = ~(1 << Layers::nameToLayer("Runa-Hero"));
        ground = Physics::raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 20, notHero) ? hit.collider : nullptr;
        own = Physics::raycast(Vec3(2, 5, -3), Vec3(0, -1, 0), hit, 20, notHero) ? hit.collider : nullptr;
        cast = true;
    }
};

class BlockColliderTest : public PhysicsTest {
protected:
    // A block at (0, 0, z): a ground box, coins in a row along z at a hero's chest height
    // (three of them within reach of a hero standing at the block's origin) and a crate.
    SceneObject& block(const std::string& name, float z) {
        SceneObject& b = object(name, Vec3(0, 0, z));
        auto add = [&](const std::string& child, const Vec3& pos) -> SceneObject& {
            auto o = std::make_unique<SceneObject>(child);
            o->transform().setLocalPosition(pos);
            return b.addChild(std::move(o));
        };
        add("Ground", Vec3(0, -0.5f, 0)).addComponent<BoxCollider>().setSize(Vec3(6, 1, 20));
        const float coinZ[] = {-0.4f, 0.0f, 0.4f, 5.0f};
        for (int i = 0; i < 4; ++i) {
            auto& c = add("Coin" + std::to_string(i), Vec3(0, 1, coinZ[i])).addComponent<SphereCollider>();
            c.setTrigger(true);
            c.setRadius(0.3f);
        }
        add("Crate", Vec3(2, 0.5f, 3)).addComponent<BoxCollider>();
        return b;
    }
    // A kinematic hero standing at the origin; it logs what it hears.
    SceneObject& hero() {
        SceneObject& h = object("Hero", Vec3(0));
        h.setLayer(Layers::nameToLayer("Runa-Hero"));
        h.addComponent<Rigidbody>().isKinematic = true;
        auto& cc = h.addComponent<CapsuleCollider>();
        cc.setRadius(0.35f);
        cc.setHeight(1.6f);
        cc.setCenter(Vec3(0, 0.8f, 0));
        h.addComponent<ContactLog>();
        return h;
    }
    // What a ray straight down onto `at` meets first, the hero left out.
    static Collider* hitBelow(const Vec3& at) {
        RaycastHit hit;
        const int notHero = ~(1 << Layers::nameToLayer("Runa-Hero"));
        return Physics::raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 20, notHero) ? hit.collider : nullptr;
    }
};

TEST_F(BlockColliderTest, AChildLeavingAndComingBackLeavesItsNeighboursAlone) {
    // The first and the middle coin leave a gap the last child is moved into.
    for (int gone : {0, 1, 2}) {
        SetUp();
        SceneObject& b = block("Block", 0);
        hero();
        engine->runFrames(2);
        const std::string name = "Coin" + std::to_string(gone);
        SceneObject& coin = *b.transform().find(name);
        ContactLog::lines.clear();
        coin.getComponent<SphereCollider>()->setEnabled(false);
        engine->runFrames(3);
        std::vector<std::string> expected;
        expected.push_back("Hero exit " + name);
        for (int step = 0; step < 3; ++step)
            for (int k = 0; k < 3; ++k)
                if (k != gone) expected.push_back("Hero stay Coin" + std::to_string(k));
        std::vector<std::string> heard = ContactLog::lines;
        std::sort(expected.begin(), expected.end());
        std::sort(heard.begin(), heard.end());
        EXPECT_EQ(heard, expected) << name << " left";
        // Each child is still found where it is, the one gone is not.
        for (int k = 0; k < 5; ++k) {
            const std::string other = k < 4 ? "Coin" + std::to_string(k) : "Crate";
            SceneObject& o = *b.transform().find(other);
            Collider* want = k == gone ? b.transform().find("Ground")->getComponent<BoxCollider>() : o.getComponent<Collider>();
            EXPECT_EQ(hitBelow(o.transform().position()), want) << other << " after " << name << " left";
        }
        ContactLog::lines.clear();
        coin.getComponent<SphereCollider>()->setEnabled(true);
        engine->runFrames(1);
        EXPECT_EQ(count("Hero enter " + name), 1u) << name << " came back";
        EXPECT_EQ(ContactLog::lines.size(), 3u) << name << " came back: one enter, two stays";
        EXPECT_EQ(hitBelow(coin.transform().position()), coin.getComponent<Collider>());
        // The crate, moved into the gap, moves on: it alone goes.
        SceneObject& crate = *b.transform().find("Crate");
        const Vec3 was = crate.transform().position();
        crate.transform().setLocalPosition(crate.transform().localPosition() + Vec3(-4, 0, 0));
        engine->runFrames(1);
        EXPECT_EQ(hitBelow(crate.transform().position()), crate.getComponent<Collider>()) << "after " << name << " left";
        EXPECT_NE(hitBelow(was), crate.getComponent<Collider>()) << "after " << name << " left";
        EXPECT_EQ(hitBelow(coin.transform().position()), coin.getComponent<Collider>()) << "after " << name << " left";
    }
}

TEST_F(BlockColliderTest, AChildChangingSizeIsMetAtItsNewSize) {
    SceneObject& b = block("Block", 0);
    hero();
    SphereCollider& far = *b.transform().find("Coin3")->getComponent<SphereCollider>();  // 5 m ahead
    engine->runFrames(1);
    struct Step {
        float radius;
        const char* heard;  // of Coin3, this step
    };
    const Step steps[] = {{2.0f, ""}, {5.0f, "Hero enter Coin3"}, {4.8f, "Hero stay Coin3"}, {1.0f, "Hero exit Coin3"}, {0.3f, ""}};
    for (const Step& st : steps) {
        ContactLog::lines.clear();
        far.setRadius(st.radius);
        engine->runFrames(1);
        std::vector<std::string> about;
        for (const auto& l : ContactLog::lines)
            if (l.find("Coin3") != std::string::npos) about.push_back(l);
        EXPECT_EQ(about, *st.heard ? std::vector<std::string>{st.heard} : std::vector<std::string>{}) << "radius " << st.radius;
        // A ray back along the street meets its far side.
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(Vec3(0, 1, 15), Vec3(0, 0, -1), hit, 20)) << "radius " << st.radius;
        EXPECT_EQ(hit.collider, &far) << "radius " << st.radius;
        EXPECT_NEAR(hit.distance, 10 - st.radius, 1e-3f) << "radius " << st.radius;
    }
}

TEST_F(BlockColliderTest, SolidContactNamesTheChildTouched) {
    SceneObject& b = block("Block", 0);
    // The crate's place in the block changes once the coins before it go.
    for (int k = 0; k < 3; ++k) b.transform().find("Coin" + std::to_string(k))->setActive(false);
    BoxCollider& crate = *b.transform().find("Crate")->getComponent<BoxCollider>();
    SphereCollider* s = nullptr;
    Rigidbody& ball = body("Ball", Vec3(2, 2, 3), s);
    s->setRadius(0.25f);
    ball.object().addComponent<ContactLog>();
    engine->runFrames(60);
    EXPECT_EQ(heardBy("Ball"), std::vector<std::string>{"Ball collide Crate"});
    ASSERT_EQ(ContactLog::collisions.size(), 1u);
    EXPECT_EQ(ContactLog::collisions[0].collider, &crate);
    EXPECT_NEAR(ball.transform().position().y, 1.25f, 0.05f) << "resting on the crate";
}

TEST_F(BlockColliderTest, ChildrenMovingInsideAMovingBlockAreWhereTheirTransformsSay) {
    struct Case {
        const char* what;
        void (*move)(SceneObject& block, SceneObject& cart);
    };
    const Case cases[] = {
        {"the block moves", [](SceneObject& b, SceneObject&) { b.transform().translate(Vec3(0, 0, -0.3f)); }},
        // Out past the rest of the block: the block's bounds must grow with it.
        {"the cart moves out of the still block",
         [](SceneObject&, SceneObject& c) { c.transform().setLocalPosition(c.transform().localPosition() + Vec3(1, 0, 0)); }},
        {"the cart moves in the moving block",
         [](SceneObject& b, SceneObject& c) {
             b.transform().translate(Vec3(0, 0, -0.3f));
             c.transform().setLocalPosition(c.transform().localPosition() + Vec3(1, 0, 0));
         }},
        {"the block turns", [](SceneObject& b, SceneObject&) { b.transform().rotate(Vec3(0, 9, 0)); }},
        {"the block grows", [](SceneObject& b, SceneObject&) { b.transform().setLocalScale(b.transform().localScale() * 1.05f); }},
        // The load alone turning in place is posed from where its cart was last seen: the
        // cart's own moves must still be taken up, and so must a move to another cart.
        {"the cart and its load move in turns",
         [](SceneObject&, SceneObject& c) {
             Transform& load = c.transform().child(0)->transform();
             if (load.localRotation() == Quat(1, 0, 0, 0)) {
                 load.rotate(Vec3(0, 30, 0));
             } else {
                 load.setLocalRotation(Quat(1, 0, 0, 0));
                 c.transform().setLocalPosition(c.transform().localPosition() + Vec3(1, 0, 0));
             }
         }},
        {"the load goes from cart to cart, turning",
         [](SceneObject& b, SceneObject& c) {
             SceneObject& other = *b.transform().find("OtherCart");
             SceneObject& from = c.transform().childCount() ? c : other;
             SceneObject& to = &from == &c ? other : c;
             SceneObject& load = *from.transform().child(0);
             load.setParent(&to, false);
             load.transform().rotate(Vec3(0, 30, 0));
         }},
    };
    for (const auto& c : cases) {
        SetUp();
        SceneObject& b = block("Block", 0);
        // A box on a cart in the block: the box's own transform never changes, its parent's does.
        auto cart = std::make_unique<SceneObject>("Cart");
        cart->transform().setLocalPosition(Vec3(-2, 0, 6));
        auto box = std::make_unique<SceneObject>("Load");
        box->transform().setLocalPosition(Vec3(0, 0.5f, 0));
        BoxCollider& load = box->addComponent<BoxCollider>();
        cart->addChild(std::move(box));
        SceneObject& cartRef = b.addChild(std::move(cart));
        auto otherCart = std::make_unique<SceneObject>("OtherCart");
        otherCart->transform().setLocalPosition(Vec3(2, 0, -6));
        b.addChild(std::move(otherCart));
        engine->runFrames(1);
        for (int frame = 0; frame < 10; ++frame) {
            const Vec3 before = load.transform().position();
            c.move(b, cartRef);
            engine->runFrames(1);
            const Vec3 centre = load.transform().position();
            const float top = centre.y + 0.5f * load.transform().lossyScale().y;
            RaycastHit hit;
            ASSERT_TRUE(Physics::raycast(centre + Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 20)) << c.what << ", frame " << frame;
            EXPECT_EQ(hit.collider, &load) << c.what << ", frame " << frame;
            EXPECT_NEAR(hit.distance, centre.y + 5 - top, 1e-3f) << c.what << ", frame " << frame;
            if (glm::distance(before, centre) > 0.6f * load.transform().lossyScale().x) {
                EXPECT_NE(hitBelow(before), &load) << c.what << ": not left behind, frame " << frame;
            }
        }
    }
}

TEST_F(BlockColliderTest, ABlockSwappedWhileItsCoinsAndGroundAreTouched) {
    block("Old", 0);
    hero();
    SphereCollider* s = nullptr;
    Rigidbody& ball = body("Ball", Vec3(-2, 0.5f, -5), s);
    s->setRadius(0.25f);
    s->setCenter(Vec3(0, 0.25f, 0));
    engine->runFrames(30);
    ASSERT_EQ(count("Hero enter Coin1"), 1u);
    ASSERT_NEAR(ball.transform().position().y, 0.0f, 0.02f);
    // As the track does it: the old block goes at the end of the frame, and a new one takes
    // its place before the next step.
    engine->destroy(*engine->find("Old"));
    engine->runFrames(1);
    ContactLog::lines.clear();
    SceneObject& fresh = block("New", 0);
    engine->runFrames(1);
    std::vector<std::string> heard = ContactLog::lines;
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"Hero enter Coin0", "Hero enter Coin1", "Hero enter Coin2"}))
        << "the gone coins say nothing, the new ones are met as new";
    EXPECT_EQ(hitBelow(Vec3(0, 0, 5)), fresh.transform().find("Coin3")->getComponent<Collider>());
    engine->runFrames(20);
    EXPECT_NEAR(ball.transform().position().y, 0.0f, 0.02f) << "the ball rests on the new ground";
    // Then the block goes for good: the ball falls.
    engine->destroy(fresh);
    engine->runFrames(20);
    EXPECT_LT(ball.transform().position().y, -0.5f);
}

TEST_F(BlockColliderTest, ARayCastWhileABlockGoesMeetsOnlyWhatIsStillThere) {
    TypeRegistry::instance().add<RayAsItGoes>("RayAsItGoes");
    SceneObject& b = block("Old", 0);
    // The last child: switched off after the ground, the coins and the crate, before its own box.
    auto probe = std::make_unique<SceneObject>("Probe");
    probe->transform().setLocalPosition(Vec3(2, 0.5f, -3));
    probe->addComponent<RayAsItGoes>();
    auto& box = probe->addComponent<BoxCollider>();
    b.addChild(std::move(probe));
    engine->runFrames(2);
    ASSERT_EQ(hitBelow(Vec3(2, 0, -3)), &box);
    engine->destroy(b);
    engine->runFrames(1);
    ASSERT_TRUE(RayAsItGoes::cast);
    EXPECT_EQ(RayAsItGoes::ground, nullptr) << "the ground had already gone";
    EXPECT_EQ(RayAsItGoes::own, &box) << "its own box was still there";
    EXPECT_EQ(hitBelow(Vec3(2, 0, -3)), nullptr);
}

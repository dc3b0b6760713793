/*
 * Loads a scene from JSON text and plays it through, then checks that a settings file is taken
 * whole or not at all. The scene test goes in stages that build on each other: the hero lands,
 * rays probe around him, and the block moves past; its contact counts cover the whole run so far.
 * The settings test needs no engine and works on the global state of Physics and Layers, which it
 * puts back before each case.
 */
#include <fstream>
#include <sstream>

#include "PhysicsTestSupport.h"

namespace {
// A file that cannot be opened gives an empty string and no error here, so the caller has to check
// what it loads.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(BD_TEST_FIXTURES) + "/physics/" + name);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST_F(PhysicsTest, SceneFileBuildsBodiesCollidersAndLayers) {
    std::string error;
    ASSERT_TRUE(engine->loadSceneFromText(fixture("street.json"), "physics/street.json", error)) << error;
    SceneObject* hero = engine->find("Hero");
    ASSERT_NE(hero, nullptr);
    auto* cc = hero->getComponent<CapsuleCollider>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->center(), Vec3(0, 0.8f, 0));
    EXPECT_FLOAT_EQ(cc->height(), 1.6f);
    EXPECT_EQ(cc->attachedRigidbody(), hero->getComponent<Rigidbody>());
    EXPECT_EQ(hero->layer(), Layers::nameToLayer("Runa-Hero"));
    EXPECT_TRUE(engine->find("GuardRig")->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(engine->find("Block/OffRoad")->getComponent<BoxCollider>()->enabled());

    // The hero drops onto the block; the guard's rig, on a layer the hero ignores, neither
    // holds him up nor is pushed.
    engine->runFrames(100);
    EXPECT_NEAR(hero->transform().position().y, 0.0f, 0.02f);
    EXPECT_EQ(engine->find("GuardRig")->transform().position(), Vec3(0, 0.5f, -1));
    // Exactly one report each: resting on the block for the remaining frames must not repeat the
    // enter hook.
    EXPECT_EQ(count("Hero collide Block"), 1u);
    EXPECT_EQ(count("Block collide Hero"), 1u);

    // The ground probe finds the block by its tag; the pick-up probe finds the coin trigger.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(hero->transform().position(), Vec3(0, -1, 0), hit, 0.28f));
    EXPECT_EQ(hit.object().tag(), "blocks");
    // Cast from 1 above the feet, inside the hero's own capsule, which is skipped because the ray
    // starts within it.
    ASSERT_TRUE(Physics::raycast(hero->transform().position() + Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 3));
    EXPECT_EQ(hit.object().name(), "Coin");
    // A disabled collider is not there for rays.
    EXPECT_FALSE(Physics::raycast(Vec3(0, 5, -20), Vec3(0, -1, 0), hit, 10));

    // The block comes towards the hero by transform and runs the coin through him.
    for (int i = 0; i < 30; ++i) {
        // 30 frames of 0.2 move the block 6 units in all, enough for the coin to reach the hero
        // and leave him again.
        engine->find("Block")->transform().translate(Vec3(0, 0, -0.2f), Space::World);
        engine->runFrames(1);
    }
    EXPECT_EQ(count("Hero enter Coin"), 1u);
    EXPECT_EQ(count("Coin enter Hero"), 1u);
    EXPECT_EQ(count("Hero exit Coin"), 1u);
    EXPECT_NEAR(hero->transform().position().z, 0.0f, 1e-3f) << "the moving block does not carry the hero";
}

TEST(PhysicsSettings, SettingsFileReadsWholeOrNotAtAll) {
    const auto dir = std::filesystem::temp_directory_path() / "bd_physics_settings";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* text;
        bool ok;
        const char* errorMentions;
    };
    const Case cases[] = {
        {R"({"layers": ["Default", "A", "B"], "ignore": [["A", "B"]], "gravity": [0, -15, 0]})", true, ""},
        {R"({"layers": ["Default", "A"], "ignore": [["A", "Nope"]]})", false, "Nope"},
        {R"({"gravity": [0, "down", 0]})", false, "gravity"},
        {R"({"ignore": [["Default"]]})", false, "pair"},
        {R"({"layers": ["Default")", false, "JSON"},
    };
    for (const auto& c : cases) {
        // Both calls wipe what an earlier case has loaded; otherwise the values of the good file
        // would still be there when a bad one is checked for changing nothing.
        Physics::reset();
        Layers::setNames({"Default"});
        const auto file = dir / "physics.json";
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before loadSettings reads it.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_EQ(Physics::loadSettings(file, error), c.ok) << c.text;
        if (c.ok) {
            // Layers are numbered in the order listed, so A is 1 and B is 2. Ignoring that pair
            // must not make A ignore itself.
            EXPECT_TRUE(Physics::getIgnoreLayerCollision(1, 2));
            EXPECT_FALSE(Physics::getIgnoreLayerCollision(1, 1));
            EXPECT_EQ(Physics::gravity(), Vec3(0, -15, 0));
            EXPECT_EQ(Layers::nameToLayer("B"), 2);
        } else {
            // The message has to name both the faulty part and the file.
            EXPECT_NE(error.find(c.errorMentions), std::string::npos) << error;
            EXPECT_NE(error.find("physics.json"), std::string::npos) << error;
            EXPECT_EQ(Physics::gravity(), Vec3(0, -9.81f, 0)) << "nothing changed";
            // The case with "Nope" lists two good layers before its bad pair, so names stored
            // before the whole file is checked would show up here as 2.
            EXPECT_EQ(Layers::names().size(), 1u) << "nothing changed";
        }
    }
    std::string error;
    EXPECT_TRUE(Physics::loadSettings(dir / "absent.json", error)) << "no file: the defaults";
    std::filesystem::remove_all(dir);
    // Leaves default settings for whatever test runs next in this process.
    Physics::reset();
}

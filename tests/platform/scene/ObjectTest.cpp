/*
 * Tests rotation conversion and the object tree: poses through parents, active state, tags, layers
 * and component lookup. The EulerAngles cases are plain math on fromEuler and toEuler and need no
 * engine. The ObjectTest cases build a few objects through engine() or from scene text, change
 * them, and read the result back through the tree. They use the turning direction the math cases
 * pin down: yaw 90 takes +z to +x.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "scene/Layers.h"
#include "scene/Transform.h"
#include "scene/TypeRegistry.h"

// Angles come back in the half-open range [0, 360): -90 reads as 270, 450 as 90, and 360 as 0. The
// zero cases also guard the wrap: a rounding error such as -1e-7 plus 360 rounds to 360.0f in
// float, which breaks the upper bound and is far from the expected 0.
TEST(EulerAngles, ReadBackInZeroTo360) {
    struct Case {
        Vec3 in;
        Vec3 out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 450, 0}, {0, 90, 0}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{30, 60, 90}, {30, 60, 90}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 180, 0}, {0, 180, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vec3 e = math::toEuler(math::fromEuler(c.in));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        expectNear(e, c.out, 2e-3f);
    }
}

// Every rotation must survive the trip to Euler angles and back, near the poles too.
TEST(EulerAngles, RoundTripKeepsTheRotation) {
    // Pitches crowd around 90 and 270 because yaw and roll turn about the same axis there, so
    // toEuler has to pick one of many equal answers. Steps as fine as 89.999 and 90.001 land on
    // both sides of any cutoff near the pole.
    const float xs[] = {0, 10, 45, 89, 89.5f, 89.9f, 89.97f, 89.999f, 90, 90.001f, 90.03f, 120, 180, 269.9f, 269.999f, 270, 271, 300, 359.5f};
    const float ys[] = {0, 30, 135, 200, 359};
    const float zs[] = {0, 15, 100, 250};
    for (float x : xs)
        for (float y : ys)
            for (float z : zs) {
                SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
                const Quat q = math::fromEuler({x, y, z});
                const Vec3 e = math::toEuler(q);
                // Compare where the axes end up: 2e-4 is about a hundredth of a degree.
                const Quat back = math::fromEuler(e);
                // The angles themselves can't be compared, since one rotation has several triples:
                // (120, 0, 0) equals (60, 180, 180). Where the three axes land settles the
                // rotation, and it also treats q and -q as equal, as it should.
                for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
                    expectNear(back * axis, q * axis, 2e-4f);
            }
}

// The third check tells the orders apart. Roll takes +x to +y, then pitch takes +y to +z, giving
// (0, 0, 1); with pitch first, +x would stay put and the roll would leave it at +y.
TEST(EulerAngles, AppliesZThenXThenY) {
    // Yaw 90 turns +z (forward) to +x; pitch 90 turns forward to -y (nose down).
    expectNear(math::fromEuler({0, 90, 0}) * Vec3(0, 0, 1), {1, 0, 0});
    expectNear(math::fromEuler({90, 0, 0}) * Vec3(0, 0, 1), {0, -1, 0});
    // Roll first, then pitch: the right axis rolled up to +y stays +y under a pitch about x.
    expectNear(math::fromEuler({90, 0, 90}) * Vec3(1, 0, 0), {0, 0, 1});
}

// Adds nothing to CoreTest; it gives these tests a suite name of their own.
class ObjectTest : public CoreTest {};

// World position is the parent's position plus its rotation applied to the scaled local position:
// (0, 0, 1) doubles to (0, 0, 2), yaw 90 makes it (2, 0, 0), and adding (10, 0, 0) gives (12, 0,
// 0).
TEST_F(ObjectTest, WorldPoseFollowsTheParentChain) {
    SceneObject& parent = engine().createObject("Parent");
    SceneObject& child = engine().createObject("Child");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // With false the local pose is kept, so the child jumps in the world to its place under the
    // parent.
    child.setParent(&parent, false);

    EXPECT_EQ(child.transform().parent(), &parent);
    EXPECT_EQ(child.path(), "Parent/Child");
    expectNear(child.transform().localPosition(), {0, 0, 1});
    // Local +z of the parent points along world +x, scaled by 2.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().eulerAngles(), {0, 90, 0});
    expectNear(child.transform().lossyScale(), {2, 2, 2});

    // Setting the world pose writes the local pose through the parent.
    child.transform().setPosition({10, 4, 0});
    // The world offset from the parent is (0, 4, 0); yaw leaves y alone and the parent's scale of
    // 2 halves it to 2.
    expectNear(child.transform().localPosition(), {0, 2, 0});
    child.transform().setEulerAngles({0, 0, 0});
    // To face world zero under a parent turned by 90, the child needs -90, which reads back as
    // 270.
    expectNear(child.transform().localEulerAngles(), {0, 270, 0});

    // Re-parenting to the root keeps the world pose when asked.
    const Vec3 world = child.transform().position();
    child.setParent(nullptr, true);
    EXPECT_EQ(child.transform().parent(), nullptr);
    expectNear(child.transform().position(), world);
    EXPECT_EQ(parent.transform().childCount(), 0u);
    EXPECT_EQ(engine().find("Child"), &child);
}

// With true the local pose is worked out anew: the offset (1, 0, 0) - (0, 5, 0) is (1, -5, 0), and
// undoing the parent's 180 yaw flips x, giving (-1, -5, 0). The child's own yaw becomes 180 as
// well, so its world rotation stays zero.
TEST_F(ObjectTest, SetParentKeepingTheWorldPose) {
    SceneObject& parent = engine().createObject("P");
    parent.transform().setLocalPosition({0, 5, 0});
    parent.transform().setLocalEulerAngles({0, 180, 0});
    SceneObject& child = engine().createObject("C");
    child.transform().setLocalPosition({1, 0, 0});
    child.setParent(&parent, true);
    expectNear(child.transform().position(), {1, 0, 0});
    expectNear(child.transform().localPosition(), {-1, -5, 0});
    expectNear(child.transform().eulerAngles(), {0, 0, 0});
}

TEST_F(ObjectTest, TranslateAndRotateAlongOwnAxes) {
    SceneObject& o = engine().createObject("Mover");
    o.transform().setLocalEulerAngles({0, 90, 0});
    o.transform().translate({0, 0, 2});  // forward is world +x now
    expectNear(o.transform().position(), {2, 0, 0});
    o.transform().translate({0, 0, 1}, Space::World);
    expectNear(o.transform().position(), {2, 0, 1});

    // Rotating about the own x axis after a yaw pitches about the turned axis.
    o.transform().rotate({90, 0, 0});
    // Had the pitch gone about the world x axis, forward would still be +x, as that axis doesn't
    // move under it.
    expectNear(o.transform().forward(), {0, -1, 0});
    expectNear(o.transform().right(), {0, 0, -1});
    // A world-space turn about y leaves an up-pointing axis alone.
    SceneObject& w = engine().createObject("World");
    w.transform().setLocalEulerAngles({0, 0, 90});
    w.transform().rotate({0, 90, 0}, Space::World);
    // In its own space the same turn would send this axis to (0, 0, -1) instead.
    expectNear(w.transform().rotation() * Vec3(1, 0, 0), {0, 1, 0});

    // A child moved along its own axes under a turned parent.
    SceneObject& child = engine().createObject("Child");
    child.setParent(&o, false);
    child.transform().translate({1, 0, 0});
    // The child has no local rotation, so its right is the parent's, (0, 0, -1), and it ends at
    // (2, 0, 0).
    expectNear(child.transform().position(), Vec3(2, 0, 1) + o.transform().right());
}

TEST_F(ObjectTest, ActiveInHierarchyNeedsEveryParent) {
    SceneObject& a = engine().createObject("A");
    SceneObject& b = engine().createObject("B");
    SceneObject& c = engine().createObject("C");
    b.setParent(&a);
    c.setParent(&b);
    b.setActive(false);
    EXPECT_TRUE(a.activeInHierarchy());
    EXPECT_FALSE(b.activeInHierarchy());
    // The object's own flag is untouched by its parents; the hierarchy answer combines it with
    // theirs.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(false);
    b.setActive(true);
    // b is on again, but a, two levels up, is now off and still hides c.
    EXPECT_FALSE(c.activeInHierarchy());
    a.setActive(true);
    EXPECT_TRUE(c.activeInHierarchy());
    // Moving an object under an inactive parent hides it.
    SceneObject& hidden = engine().createObject("Hidden");
    hidden.setActive(false);
    c.setParent(&hidden);
    EXPECT_FALSE(c.activeInHierarchy());
}

// Deep has the tag and its own flag is on, yet the inactive parent keeps it out of the results.
// Matches come in file order, depth first, so Group/Coin precedes Coin2.
TEST_F(ObjectTest, FindByTagSeesActiveObjectsOnly) {
    loadSceneText(R"({"objects": [
        {"name": "Off", "tag": "coin", "active": false},
        {"name": "Group", "children": [
            {"name": "HiddenParent", "active": false, "children": [{"name": "Deep", "tag": "coin"}]},
            {"name": "Coin", "tag": "coin"}]},
        {"name": "Coin2", "tag": "coin"},
        {"name": "Player", "tag": "Player"}]})");
    SceneObject* first = engine().findWithTag("coin");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->path(), "Group/Coin");
    std::vector<std::string> all;
    for (SceneObject* o : engine().findAllWithTag("coin")) all.push_back(o->path());
    EXPECT_EQ(all, (std::vector<std::string>{"Group/Coin", "Coin2"}));
    EXPECT_EQ(engine().findWithTag("nothing"), nullptr);
    EXPECT_TRUE(engine().findWithTag("Player")->compareTag("Player"));
    engine().find("Off")->setActive(true);
    // Off joins the other two; Deep is still hidden.
    EXPECT_EQ(engine().findAllWithTag("coin").size(), 3u);
}

// A layer's number is its position in the name list, so Runa-Hero is 2. An unknown name gives -1,
// and an object whose file entry has no layer gets 0.
TEST_F(ObjectTest, LayerByNameInSceneFiles) {
    Layers::setNames({"Default", "TransparentFX", "Runa-Hero"});
    EXPECT_EQ(Layers::nameToLayer("Runa-Hero"), 2);
    EXPECT_EQ(Layers::nameToLayer("missing"), -1);
    loadSceneText(R"({"objects": [{"name": "Hero", "layer": "Runa-Hero"}, {"name": "Plain"}]})");
    EXPECT_EQ(engine().find("Hero")->layer(), 2);
    EXPECT_EQ(engine().find("Plain")->layer(), 0);
    EXPECT_EQ(Layers::layerToName(engine().find("Hero")->layer()), "Runa-Hero");
}

TEST_F(ObjectTest, ComponentsByKind) {
    SceneObject& root = engine().createObject("Root");
    Probe& p = root.addComponent<Probe>();
    SceneObject& child = engine().createObject("Child");
    child.setParent(&root);
    Marker& m = child.addComponent<Marker>();
    Marker& m2 = child.addComponent<Marker>();
    EXPECT_EQ(root.getComponent<Probe>(), &p);
    // getComponent looks at the object itself and not at its children, and it accepts a base type:
    // asking for Component finds the Probe.
    EXPECT_EQ(root.getComponent<Marker>(), nullptr);
    EXPECT_EQ(root.getComponent<Component>(), &p);
    EXPECT_EQ(root.getComponentInChildren<Marker>(), &m);
    EXPECT_EQ(child.getComponents<Marker>(), (std::vector<Marker*>{&m, &m2}));
    EXPECT_EQ(child.getComponentInParent<Probe>(), &p);
    child.setActive(false);
    // The search through children skips inactive objects unless true is passed.
    EXPECT_EQ(root.getComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(&m.object(), &child);
    EXPECT_EQ(&m.transform(), &child.transform());
    EXPECT_EQ(m.type().name, "Marker");
}

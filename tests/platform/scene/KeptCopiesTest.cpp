// Copies kept aside and made into new copies of their template: what comes back is a fresh copy
// in everything a game can see, whatever its last use did to it.
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "app/PlatformModules.h"
#include "physics/BoxCollider.h"
#include "render/MeshRenderer.h"
#include "scene/Transform.h"
#include "scene/TypeRegistry.h"

namespace {

// Each test gets its own template tree, held by the fixture and not placed in the scene by it.
// Copies are made from it through copy() and compared in two ways: as text by fingerprint() for
// what a game can see, and as slot lists by slots() for the handle order, which the text leaves
// out.
class KeptCopiesTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        registerPlatformTypes();
        original = makeTemplate();
    }
    void TearDown() override {
        // The template is released before the base teardown, so its objects and components are
        // destroyed while the base fixture is still up.
        original.reset();
        CoreTest::TearDown();
    }

    // Block: a Probe pointing into the tree; A with a Probe, a renderer and a box, B under A;
    // C switched off with a renderer; D a trigger tagged "coin".
    static std::unique_ptr<SceneObject> makeTemplate() {
        auto root = std::make_unique<SceneObject>("Block");
        root->transform().setLocalScale(Vec3(1.0f, 1.0f, 30.0f));
        auto a = std::make_unique<SceneObject>("A");
        a->transform().setLocalPosition(Vec3(1.0f, 0.0f, 2.0f));
        a->addComponent<Probe>().value = 5;
        MeshRenderer& mr = a->addComponent<MeshRenderer>();
        mr.mesh = "sphere";
        mr.color = Vec4(0.5f, 0.25f, 1.0f, 1.0f);
        a->addComponent<BoxCollider>().setSize(Vec3(2.0f, 1.0f, 1.0f));
        auto b = std::make_unique<SceneObject>("B");
        b->addComponent<Marker>().id = 7;
        // The move hands ownership to the parent and leaves the local pointer empty, so the
        // returned reference is what the Refs further down are built from.
        SceneObject& bRef = a->addChild(std::move(b));
        SceneObject& aRef = root->addChild(std::move(a));
        auto c = std::make_unique<SceneObject>("C");
        c->setActive(false);
        c->addComponent<MeshRenderer>().castShadows = false;
        SceneObject& cRef = root->addChild(std::move(c));
        auto d = std::make_unique<SceneObject>("D");
        d->setTag("coin");
        d->addComponent<BoxCollider>().setTrigger(true);
        root->addChild(std::move(d));
        // The root's Probe is filled in last because its Refs need B, A's Probe and C to exist
        // already. They all point inside the tree, so a copy has to aim them at its own objects.
        Probe& p = root->addComponent<Probe>();
        p.value = 3;
        p.label = "street";
        p.other = Ref<SceneObject>(&bRef);
        p.peer = Ref<Probe>(aRef.getComponent<Probe>());
        p.list = {Ref<SceneObject>(&aRef), Ref<SceneObject>(&cRef)};
        return root;
    }

    static std::string where(const SceneObject* target, const SceneObject& root) {
        // Targets are written as paths, not addresses, so the same Ref reads alike in two
        // different copies. One that still led into the template or into another copy would have a
        // different root and read "outside".
        if (!target) return "gone";
        return const_cast<SceneObject*>(target)->root() == &root ? target->path() : "outside";
    }
    // Everything of a copy a game can see, object by object in the order they are walked.
    static std::string fingerprint(SceneObject& root) {
        // A text gives a readable difference when two copies do not match. Floats go out at the
        // stream's default of six significant digits, so smaller deviations do not count.
        std::ostringstream out;
        root.visit([&](SceneObject& o) {
            const Transform& t = o.transform();
            const Vec3 p = t.localPosition(), s = t.localScale();
            const Quat q = t.localRotation();
            out << o.path() << " tag=" << o.tag() << " layer=" << o.layer() << " self=" << o.activeSelf()
                << " hier=" << o.activeInHierarchy() << " live=" << o.live() << " pos=" << p.x << ',' << p.y << ',' << p.z << " rot=" << q.w
                << ',' << q.x << ',' << q.y << ',' << q.z << " scale=" << s.x << ',' << s.y << ',' << s.z << '\n';
            for (const auto& c : o.components()) {
                out << "  " << c->type().name << " enabled=" << c->enabled() << " on=" << c->isActiveAndEnabled();
                // A field takes part in the comparison only if it is written here, so a new one
                // needs its own entry. A component of a kind not listed still shows its type name
                // and its two enabled flags.
                if (auto* pr = dynamic_cast<Probe*>(c.get())) {
                    out << " value=" << pr->value << " speed=" << pr->speed << " flag=" << pr->flag << " label=" << pr->label
                        << " updates=" << pr->updates << " pokes=" << pr->pokes << " other=" << where(pr->other.get(), root)
                        << " peer=" << where(pr->peer ? &pr->peer->object() : nullptr, root) << " list=";
                    for (const auto& r : pr->list) out << where(r.get(), root) << ';';
                } else if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                    // The material goes in as an address: two copies match only when both hold the
                    // same material object or both hold none.
                    out << " mesh=" << mr->mesh << " material=" << mr->material.get() << " color=" << mr->color.x << ','
                        << mr->color.y << ',' << mr->color.z << " shadows=" << mr->castShadows;
                } else if (auto* bc = dynamic_cast<BoxCollider*>(c.get())) {
                    out << " size=" << bc->size().x << ',' << bc->size().y << ',' << bc->size().z << " center=" << bc->center().x
                        << " trigger=" << bc->isTrigger();
                } else if (auto* m = dynamic_cast<Marker*>(c.get())) {
                    out << " id=" << m->id;
                }
                out << '\n';
            }
        });
        return out.str();
    }
    // The handle slots of a copy: each object's, then its components', in the order walked.
    static std::vector<uint32_t> slots(SceneObject& root) {
        // Place k stands for the same object or component in every copy whose tree has not been
        // changed, which lets lists from different copies be compared place by place.
        std::vector<uint32_t> out;
        root.visit([&](SceneObject& o) {
            out.push_back(o.handleIndex());
            for (const auto& c : o.components()) out.push_back(c->handleIndex());
        });
        return out;
    }
    SceneObject& copy(bool reusing) {
        // Both kinds of copy get the same pose, so placement cannot account for a difference
        // between their fingerprints. Asking for reuse while nothing is kept still gives a copy.
        const Vec3 at(0.0f, 0.0f, 60.0f);
        const Quat none(1.0f, 0.0f, 0.0f, 0.0f);
        return reusing ? engine().instantiateReusing(*original, at, none) : engine().instantiate(*original, at, none);
    }

    std::unique_ptr<SceneObject> original;
};

TEST_F(KeptCopiesTest, AUsedCopyTakenBackIsAFreshCopyOfItsTemplate) {
    struct Use {
        const char* what;
        std::function<void(SceneObject& used)> apply;
    };
    const Use uses[] = {
        {"fields, poses, flags and materials changed, a coin collected, an object and a component added",
         [&](SceneObject& used) {
             SceneObject& a = *used.transform().find("A");
             Probe& top = *used.getComponent<Probe>();
             top.value = 99;
             top.label = "used";
             // The Ref is turned from B to the used root, so the next use has to aim it at B
             // again, and refill the cleared list with A and C.
             top.other = Ref<SceneObject>(&used);
             top.list.clear();
             a.transform().setLocalPosition(Vec3(-4.0f, 2.0f, 0.0f));
             a.transform().setLocalRotation(Quat(0.0f, 1.0f, 0.0f, 0.0f));
             a.setLayer(3);
             MeshRenderer& mr = *a.getComponent<MeshRenderer>();
             mr.ownMaterial();
             mr.mesh = "box";
             mr.color = Vec4(1.0f);
             BoxCollider& box = *a.getComponent<BoxCollider>();
             box.setSize(Vec3(9.0f));
             box.setEnabled(false);
             SceneObject& c = *used.transform().find("C");
             // C is switched off in the template, so being reused must also undo an activation.
             c.setActive(true);
             c.setTag("moved");
             c.addComponent<Marker>().id = 1;
             engine().createObject("Stray").setParent(&used);
             engine().destroy(*used.transform().find("D"));
         }},
        // Nothing else changed above it: only its own mark tells it was renamed.
        {"an object deep down renamed", [&](SceneObject& used) { used.transform().find("A/B")->setName("Renamed"); }},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.what);
        SceneObject& used = copy(true);
        // Frames run before and after the changes, so what is handed back has really lived in the
        // scene.
        engine().runFrames(2);
        use.apply(used);
        engine().runFrames(1);
        // A keeps its name and place in both uses, as the second renames only B, so this lookup
        // works in each round.
        const Ref<SceneObject> oldA(used.transform().find("A"));
        const Ref<MeshRenderer> oldRenderer(oldA->getComponent<MeshRenderer>());

        engine().destroyKeeping(used, *original);
        engine().runFrames(1);
        ASSERT_EQ(engine().keptCopies(*original), 1u);
        EXPECT_FALSE(oldA) << "a Ref to the last use reads as gone";
        EXPECT_FALSE(oldRenderer) << "a Ref to a kept component reads as gone";

        // The counter runs on through the loop, so the test checks the step: 0 to 1 in the first
        // round, 1 to 2 in the second.
        const uint64_t reusedBefore = engine().copiesReused();
        // The journal is emptied before each of the two copies is made, so each list of entries
        // holds the hooks of one copy alone. Entries carry object names, which are equal in both.
        Probe::resetAll();
        SceneObject& reused = copy(true);
        const auto reusedHooks = Probe::entries();
        Probe::resetAll();
        SceneObject& fresh = copy(false);
        EXPECT_EQ(engine().copiesReused(), reusedBefore + 1);
        EXPECT_EQ(engine().keptCopies(*original), 0u);
        EXPECT_EQ(Probe::entries(), reusedHooks) << "awake and onEnable run again, as for a fresh copy";
        EXPECT_EQ(fingerprint(reused), fingerprint(fresh));
        engine().runFrames(1);  // both start
        // The second comparison catches differences that show only once a frame has run the hooks.
        EXPECT_EQ(fingerprint(reused), fingerprint(fresh));
        // Neither copy is kept this time, so the next round again begins with nothing to reuse.
        engine().destroy(reused);
        engine().destroy(fresh);
        engine().runFrames(1);
    }
}

// Which side of a contact hears of it first follows the handle slots: a copy made from a kept
// one takes the slots a fresh copy would, after its last use gave them back in the order a
// destroyed copy does.
TEST_F(KeptCopiesTest, AKeptCopyTakesTheSlotsAFreshCopyWould) {
    SceneObject& a = copy(false);
    engine().runFrames(1);
    const std::vector<uint32_t> first = slots(a);
    engine().destroy(a);
    engine().runFrames(1);
    SceneObject& b = copy(false);
    const std::vector<uint32_t> second = slots(b);
    // How a free and a fresh copy hand the slots on: place k gets the slot of place from[k].
    std::vector<size_t> from;
    // If the first copy held 4, 5, 6 and the second 6, 5, 4, then from becomes 2, 1, 0. The third
    // must then have second[2] = 4 at place 0, and so end up with 4, 5, 6.
    for (uint32_t s : second) {
        const auto it = std::find(first.begin(), first.end(), s);
        ASSERT_NE(it, first.end()) << "a fresh copy took a slot its forerunner did not free";
        from.push_back(static_cast<size_t>(it - first.begin()));
    }
    engine().runFrames(1);
    engine().destroyKeeping(b, *original);
    engine().runFrames(1);
    SceneObject& c = copy(true);
    // Without this check a plain new copy could pass the slot comparison and say nothing about
    // kept ones.
    ASSERT_EQ(engine().copiesReused(), 1u);
    const std::vector<uint32_t> third = slots(c);
    ASSERT_EQ(third.size(), second.size());
    for (size_t k = 0; k < third.size(); ++k) EXPECT_EQ(third[k], second[from[k]]) << "place " << k;
}

TEST_F(KeptCopiesTest, KeptCopiesGoWithTheSceneAndWhenKeepingIsOff) {
    engine().destroyKeeping(copy(true), *original);
    engine().runFrames(1);
    ASSERT_EQ(engine().keptCopies(*original), 1u);
    loadSceneText(R"({"objects": [{"name": "Next"}]})");
    EXPECT_EQ(engine().keptCopies(*original), 0u) << "the next scene lays its own";

    engine().setKeepingCopies(false);
    SceneObject& gone = copy(true);
    // The Ref is taken while the copy is alive; after the frame the plain reference must no longer
    // be used, and the Ref can still be asked.
    const Ref<SceneObject> ref(&gone);
    engine().destroyKeeping(gone, *original);
    engine().runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine().keptCopies(*original), 0u);
    // Over the whole test reuse was asked for three times and never happened: first nothing was
    // kept yet, then the scene change had dropped the kept copy, and now keeping is off.
    copy(true);
    EXPECT_EQ(engine().copiesReused(), 0u);
}

}  // namespace

/*
 * Tests how scene and template files become objects and how trees are copied. Scene text is loaded
 * into the engine and its settings, references and counts are read back; templates come from
 * Templates::get and are copied with engine().instantiate. Most checks concern references: inside
 * a copied tree they must point at the copy, outside it they stay as they were. The last tests
 * feed in broken or missing files and expect an exact complaint and an untouched running scene.
 * Probe's static instance count and journal show what was built, woken or left behind.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/Transform.h"

using Lines = std::vector<std::string>;


class SceneFileTest : public CoreTest {
protected:
    // Template and scene paths in these tests are relative to this folder; tests that write their
    // own files switch to a temporary one.
    void SetUp() override {
        CoreTest::SetUp();
        useContentDir(fixturesDir() / "scene");
    }
};

// First refers to Later/Inner, which comes after it in the text, so paths can't be looked up while
// objects are still being read; the whole tree has to exist first.
TEST_F(SceneFileTest, SettingsAndReferencesResolveAfterTheWholeFile) {
    loadSceneText(R"({"objects": [
        {"name": "First", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "tag": "hero",
         "components": [{"type": "Probe", "value": -4, "speed": 2.5, "flag": true, "label": "x", "offset": [1, 0, -1],
                         "other": "Later/Inner", "peer": "Later/Inner", "list": ["First", "Later", null],
                         "prefab": {"template": "templates/spark.json"}}]},
        {"name": "Later", "children": [{"name": "Inner", "components": [{"type": "Marker"}, {"type": "Probe"}]}]}]})");
    SceneObject& first = *engine().find("First");
    const Probe& p = *first.getComponent<Probe>();
    EXPECT_EQ(p.value, -4);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.label, "x");
    expectNear(p.offset, {1, 0, -1});
    EXPECT_EQ(first.tag(), "hero");
    expectNear(first.transform().position(), {1, 2, 3});
    expectNear(first.transform().eulerAngles(), {0, 90, 0});
    expectNear(first.transform().localScale(), {2, 2, 2});
    SceneObject* inner = engine().find("Later/Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(p.other.get(), inner);
    // The file gives an object path, and the field's type picks the component: Inner's Marker
    // comes first but is passed over for its Probe.
    EXPECT_EQ(p.peer.get(), inner->getComponent<Probe>());
    ASSERT_EQ(p.list.size(), 3u);
    EXPECT_EQ(p.list[0].get(), &first);
    EXPECT_EQ(p.list[1].get(), engine().find("Later"));
    // A null keeps its place as an empty entry, so the list still has three.
    EXPECT_FALSE(p.list[2]);
    ASSERT_TRUE(p.prefab);
    EXPECT_EQ(p.prefab.get(), &Templates::get("templates/spark.json"));
    // The prefab field refers to the shared template itself, which is not a live object of the
    // scene.
    EXPECT_FALSE(p.prefab->live());
}

// The references inside the template run both ways, root to Glow and Glow back to root. Each must
// be moved over to the matching object of the copy, or a change made through the copy would reach
// into the template.
TEST_F(SceneFileTest, TemplateCopyPointsIntoItself) {
    const SceneObject& tpl = Templates::get("templates/pickup.json");
    SceneObject& copy = engine().instantiate(tpl);
    EXPECT_TRUE(copy.live());
    EXPECT_EQ(copy.name(), "Pickup");
    EXPECT_EQ(copy.tag(), "coin");
    expectNear(copy.transform().position(), {1, 2, 3});  // at the template's own pose
    expectNear(copy.transform().eulerAngles(), {0, 90, 0});
    SceneObject* glow = copy.transform().find("Glow");
    ASSERT_NE(glow, nullptr);
    const Probe& root = *copy.getComponent<Probe>();
    EXPECT_EQ(root.other.get(), glow);
    EXPECT_EQ(root.peer.get(), glow->getComponent<Probe>());
    ASSERT_EQ(root.list.size(), 2u);
    EXPECT_EQ(root.list[0].get(), &copy);
    EXPECT_EQ(root.list[1].get(), glow);
    EXPECT_EQ(glow->getComponent<Probe>()->other.get(), &copy);
    EXPECT_EQ(glow->getComponent<Marker>()->id, 3);
    // References out of the tree stay as they were.
    EXPECT_EQ(root.prefab.get(), &Templates::get("templates/spark.json"));
    // And the template still points into the template.
    EXPECT_EQ(tpl.getComponent<Probe>()->other.get(), tpl.transform().find("Glow"));
}

// A part of a live tree copied: its references find their copies by place (a later child, a
// second component, the copied root itself), those to objects around the part (a sibling, an
// ancestor) stay, and what the part held inactive stays inactive and asleep in the copy.
TEST_F(SceneFileTest, CopyOfAPartPointsIntoItselfByPlace) {
    loadSceneText(R"({"objects": [{"name": "Root", "children": [
        {"name": "Side"},
        {"name": "Part", "children": [
            {"name": "A", "active": false, "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
            {"name": "B", "components": [{"type": "Marker"},
                {"type": "Probe", "other": "Root/Part/A/A1", "peer": "Root/Part/B",
                 "list": ["Root/Part", "Root/Side", "Root", "Root/Part/A"]}]}]}]}]})");
    SceneObject& part = *engine().find("Root/Part");
    // Drops what the load itself journalled, so the awake entries below come from the copy alone.
    Probe::resetAll();
    SceneObject& copy = engine().instantiate(part);
    ASSERT_NE(&copy, &part);
    SceneObject* a = copy.transform().find("A");
    SceneObject* a1 = copy.transform().find("A/A1");
    SceneObject* b = copy.transform().find("B");
    // The three are dereferenced from here on, so the test stops if one is missing.
    ASSERT_TRUE(a && a1 && b);
    const Probe& p = *b->getComponent<Probe>();
    EXPECT_EQ(p.other.get(), a1);
    // The path names B, the very object holding this Probe, so the copy must refer to itself. The
    // Probe is B's second component, which shows that the match counts places and doesn't just
    // take the first component.
    EXPECT_EQ(p.peer.get(), &p);
    ASSERT_EQ(p.list.size(), 4u);
    EXPECT_EQ(p.list[0].get(), &copy);
    // Side and Root lie outside the copied part, so the copy shares them with the original.
    EXPECT_EQ(p.list[1].get(), engine().find("Root/Side"));
    EXPECT_EQ(p.list[2].get(), engine().find("Root"));
    EXPECT_EQ(p.list[3].get(), a);
    EXPECT_FALSE(a->activeSelf());
    // A1's own flag is on, but it sits under the inactive A; it therefore hasn't woken yet.
    EXPECT_FALSE(a1->activeInHierarchy());
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(Probe::entries({"awake"}), (Lines{"B.awake"}));
    // The original still points at its own parts.
    EXPECT_EQ(engine().find("Root/Part/B")->getComponent<Probe>()->other.get(), engine().find("Root/Part/A/A1"));
    a->setActive(true);
    EXPECT_TRUE(a1->activeInHierarchy());
    // Switching A on for the first time gives A1 its delayed awake; B isn't woken again.
    EXPECT_EQ(Probe::entries({"awake"}), (Lines{"B.awake", "A1.awake"}));
}

// A copy's objects share one allocation: a part taken out of a copy, or a list grown after it,
// must outlive the rest of it and the copies made after it in its room.
TEST_F(SceneFileTest, PartsOfACopyOutliveItAndTheCopiesAfterIt) {
    const SceneObject& tpl = Templates::get("templates/pickup.json");
    // Includes the probes the template itself holds, so the later checks count differences and not
    // totals.
    const int probesBefore = Probe::instances;
    SceneObject& first = engine().instantiate(tpl);
    SceneObject& glow = *first.transform().find("Glow");
    // Glow has to leave the tree before the destroy, which would otherwise take it along with its
    // parent.
    glow.setParent(nullptr);
    glow.addComponent<Marker>().id = 7;  // its list of components grows out of the copy's room
    engine().destroy(first);
    engine().tick();
    std::vector<SceneObject*> later;
    // Each round makes a copy and frees it at the tick, giving the allocator a chance to hand out
    // the first copy's room again. If Glow's memory had been given back with the rest, these
    // copies would write over it.
    for (int i = 0; i < 3; ++i) {
        later.push_back(&engine().instantiate(tpl));
        engine().destroy(*later.back());
        engine().tick();
    }
    SceneObject& kept = engine().instantiate(tpl);
    ASSERT_EQ(engine().find("Glow"), &glow);
    EXPECT_TRUE(glow.live());
    // The Probe and Marker 3 from the template, plus Marker 7 added after the copy.
    ASSERT_EQ(glow.components().size(), 3u);
    EXPECT_EQ(glow.getComponents<Marker>()[0]->id, 3);
    EXPECT_EQ(glow.getComponents<Marker>()[1]->id, 7);
    EXPECT_EQ(kept.transform().find("Glow")->getComponent<Marker>()->id, 3);
    // Two probes in the kept copy and one in the loose Glow; those of the destroyed copies are
    // gone.
    EXPECT_EQ(Probe::instances, probesBefore + 3);
    engine().destroy(glow);
    engine().destroy(kept);
    engine().tick();
    // With both destroyed the count is back where it began, so neither the shared room nor the
    // detached part kept a probe alive.
    EXPECT_EQ(Probe::instances, probesBefore);
}

// The room of a copy is worked out at the first copy and kept: a tree that grows afterwards,
// below its root or at it, is still copied whole.
TEST_F(SceneFileTest, ATreeThatGrowsAfterItsFirstCopyIsCopiedWhole) {
    SceneObject& tree = engine().createObject("Tree");
    SceneObject& branch = tree.addChild(std::make_unique<SceneObject>("Branch"));
    // This first copy sets the remembered size while the tree has just two objects; the copy
    // itself isn't needed.
    engine().destroy(engine().instantiate(tree));
    // Grows the tree two levels below its root, where the root's own lists don't change. Forty
    // leaves with a component each are far more than the first copy had room for.
    for (int i = 0; i < 40; ++i) branch.addChild(std::make_unique<SceneObject>("Leaf" + std::to_string(i))).addComponent<Marker>().id = i;
    SceneObject& grown = engine().instantiate(tree);
    // Now the root itself grows, by a component; the copy made before this line doesn't have it,
    // so only the second one is checked for id 99.
    tree.addComponent<Marker>().id = 99;
    SceneObject& again = engine().instantiate(tree);
    for (SceneObject* copy : {&grown, &again}) {
        const SceneObject* b = copy->transform().find("Branch");
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(b->transform().children().size(), 40u);
        // Each leaf's id is its index, so 39 in the last place shows that nothing was lost or cut
        // off at the end.
        EXPECT_EQ(b->transform().children()[39]->getComponent<Marker>()->id, 39);
    }
    ASSERT_NE(again.getComponent<Marker>(), nullptr);
    EXPECT_EQ(again.getComponent<Marker>()->id, 99);
    engine().destroy(grown);
    engine().destroy(again);
    engine().tick();
}

TEST_F(SceneFileTest, CopyIsIndependentOfItsTemplate) {
    const SceneObject& tpl = Templates::get("templates/pickup.json");
    // The pose given here replaces the template's own position (1, 2, 3) and yaw of 90; the
    // children follow, so Glow, one unit above the root, lands at (0, 1, 10).
    SceneObject& a = engine().instantiate(tpl, Vec3(0, 0, 10), math::fromEuler({0, 0, 0}));
    expectNear(a.transform().position(), {0, 0, 10});
    expectNear(a.transform().eulerAngles(), {0, 0, 0});
    expectNear(a.transform().find("Glow")->transform().position(), {0, 1, 10});
    // One change of each kind: a component's setting, a child's active flag, the tag and the pose.
    // The template is checked for each of them below.
    a.getComponent<Probe>()->value = 99;
    a.transform().find("Glow")->setActive(false);
    a.setTag("spent");
    a.transform().translate({5, 0, 0});
    engine().tick();

    EXPECT_EQ(tpl.getComponent<Probe>()->value, 5);
    EXPECT_TRUE(tpl.transform().find("Glow")->activeSelf());
    EXPECT_EQ(tpl.tag(), "coin");
    expectNear(tpl.transform().localPosition(), {1, 2, 3});
    // The tick updated the live copy but not the template, which isn't part of the running scene.
    EXPECT_EQ(tpl.getComponent<Probe>()->updates, 0);

    // A copy made after the changes still starts from the template's values, not from those of the
    // earlier copy.
    SceneObject& b = engine().instantiate(tpl);
    EXPECT_EQ(b.getComponent<Probe>()->value, 5);
    EXPECT_TRUE(b.transform().find("Glow")->activeInHierarchy());
    engine().destroy(a);
    engine().tick();
    EXPECT_EQ(tpl.getComponent<Probe>()->value, 5);
    // Just b: the first copy is destroyed, and the template carries the tag but isn't searched.
    EXPECT_EQ(engine().findAllWithTag("coin").size(), 1u);
    // Destroying a template is refused: the copies depend on it.
    {
        LogCapture log;
        // Templates are handed out as const while destroy takes a mutable object, hence the cast.
        // The request is refused with one log line naming the object.
        engine().destroy(const_cast<SceneObject&>(tpl));
        engine().tick();
        EXPECT_EQ(log.count("Pickup"), 1);
    }
    // The same address after the refused destroy shows that the template wasn't dropped and loaded
    // again, so references to it stay good.
    EXPECT_EQ(&Templates::get("templates/pickup.json"), &tpl);
    EXPECT_NE(engine().instantiate(tpl).transform().find("Glow"), nullptr);
}

// An entry with a "template" starts as a copy, and its other keys are laid over it: name and
// position are replaced, while listed components are added to those of the template. The second
// entry overrides nothing and keeps the template's name, Pickup.
TEST_F(SceneFileTest, ObjectsMadeFromTemplatesInASceneFile) {
    loadSceneText(R"({"objects": [
        {"name": "Shelf", "children": [
            {"template": "templates/pickup.json", "name": "Gold", "position": [0, 0, 7],
             "components": [{"type": "Marker", "id": 1}]},
            {"template": "templates/pickup.json"}]},
        {"name": "Hand", "components": [{"type": "Probe", "other": "Shelf/Gold/Glow"}]}]})");
    SceneObject* gold = engine().find("Shelf/Gold");
    ASSERT_NE(gold, nullptr);
    expectNear(gold->transform().localPosition(), {0, 0, 7});
    EXPECT_EQ(gold->getComponent<Marker>()->id, 1);
    EXPECT_EQ(gold->getComponent<Probe>()->other.get(), gold->transform().find("Glow"));
    EXPECT_NE(engine().find("Shelf/Pickup"), nullptr);
    // Hand's path goes through the new name Gold and into a child that exists only in the template
    // file, so templates must be expanded before paths are resolved.
    EXPECT_EQ(engine().find("Hand")->getComponent<Probe>()->other.get(), gold->transform().find("Glow"));
    // Shelf, Gold and its Glow, Pickup and its Glow, and Hand.
    EXPECT_EQ(engine().liveObjectCount(), 6u);
}

// The build index is the scene's position in the list, so "second" has index 1 even when it is
// loaded by name.
TEST_F(SceneFileTest, BuildListAndScenesFromFiles) {
    std::string error;
    ASSERT_TRUE(engine().loadBuildList(error)) << error;
    EXPECT_EQ(engine().buildScenes(), (Lines{"first", "second"}));
    ASSERT_TRUE(engine().loadSceneNow("second", error)) << error;
    EXPECT_EQ(engine().scene().name(), "second");
    EXPECT_EQ(engine().scene().buildIndex(), 1);
    EXPECT_NE(engine().find("Arrival"), nullptr);
}

// Each kind of broken file names the file, the object and the field, and loads nothing.
TEST_F(SceneFileTest, BrokenFilesSayWhatIsWrong) {
    TempDir dir;
    // Names itself as its own child; without a check, loading it would never end.
    dir.write("templates/self.json", R"({"name": "Loop", "children": [{"template": "templates/self.json"}]})");
    dir.write("templates/bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    dir.write("templates/ok.json", R"({"name": "Ok"})");
    useContentDir(dir.path());
    // The unknown layer case needs a known set of names that doesn't contain Water.
    Layers::setNames({"Default", "Runa-Hero"});
    // The first field labels the case in a failure, the second is the scene text, and the third
    // lists fragments that must all occur in the error, in whatever order.
    struct Case {
        const char* what;
        const char* json;
        std::vector<std::string> says;
    } cases[] = {
        {"not JSON", R"({"objects": [ {"name": "A", }])", {"test.json: not valid JSON"}},
        {"not a scene", R"([1, 2])", {"test.json: a scene file is {\"objects\""}},
        {"object not an object", R"({"objects": [42]})", {"test.json", "an object must be a JSON object"}},
        {"no name", R"({"objects": [{"tag": "x"}]})", {"field 'name'", "every object needs a name"}},
        {"unknown key", R"({"objects": [{"name": "A", "children": [{"name": "B", "colour": 1}]}]})",
         {"object 'A/B'", "field 'colour'", "unknown key"}},
        {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})", {"object 'A'", "field 'position'", "[x, y, z]"}},
        {"bad active", R"({"objects": [{"name": "A", "active": "yes"}]})", {"field 'active'", "true or false"}},
        {"unknown layer", R"({"objects": [{"name": "A", "layer": "Water"}]})", {"field 'layer'", "unknown layer 'Water'"}},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Warp"}]}]})",
         {"object 'A'", "unknown component type 'Warp'"}},
        {"component without type", R"({"objects": [{"name": "A", "components": [{"value": 1}]}]})",
         {"object 'A'", "needs a \"type\""}},
        {"unknown setting", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "colour": 1}]}]})",
         {"object 'A'", "field 'Probe.colour'", "unknown setting of Probe"}},
        {"wrong value kind", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": "ten"}]}]})",
         {"object 'A'", "field 'Probe.value'", "expected an integer"}},
        {"fraction for an integer", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "value": 1.5}]}]})",
         {"field 'Probe.value'", "expected an integer"}},
        {"missing object", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B/C"}]}, {"name": "B"}]})",
         {"object 'A'", "field 'Probe.other'", "no object at path 'B/C'"}},
        {"object lacks the component", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": "B"}]}, {"name": "B"}]})",
         {"object 'A'", "field 'Probe.peer'", "object 'B' has no component of the wanted kind"}},
        {"missing template", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "prefab": {"template": "templates/gone.json"}}]}]})",
         {"object 'A'", "field 'Probe.prefab'", "template 'templates/gone.json' does not load", "cannot read the file"}},
        {"template outside content", R"({"objects": [{"template": "../../etc/passwd"}]})",
         {"field 'template'", "not a path inside the content folder"}},
        {"broken template", R"({"objects": [{"name": "A", "children": [{"template": "templates/bad.json"}]}]})",
         {"object 'A", "templates/bad.json", "unknown component type 'Nope'"}},
        {"template in itself", R"({"objects": [{"template": "templates/self.json"}]})",
         {"templates/self.json", "the template contains itself"}},
        {"late fault after good objects", R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
            {"template": "templates/ok.json"}, {"name": "Z", "components": [{"type": "Probe", "list": ["A", "Q"]}]}]})",
         {"object 'Z'", "field 'Probe.list'", "no object at path 'Q'"}},
    };
    // A scene that runs before each broken load; it must stay as it was.
    loadSceneText(R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})", "old.json");
    // Lets Old start now, so that each later tick journals a plain update.
    engine().tick();
    const int probesBefore = Probe::instances;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so an entry left by the one before can't be mistaken for this
        // one's.
        Probe::journal.clear();
        LogCapture log;
        std::string error;
        // The name passed with the text takes the place of a file name in the messages, which is
        // why the cases look for test.json.
        EXPECT_FALSE(engine().loadSceneFromText(c.json, "test.json", error));
        for (const auto& s : c.says) EXPECT_NE(error.find(s), std::string::npos) << "wanted \"" << s << "\" in: " << error;
        // Nothing of the broken file was kept or woken; the old scene runs on.
        EXPECT_EQ(Probe::instances, probesBefore);
        // An unchanged probe count and an empty journal together show the order of a load: it is
        // read and resolved in full before anything wakes or the old scene closes. The late fault
        // case relies on this, as A and its Probe are already built when Z's list fails.
        EXPECT_EQ(Probe::entries({"awake", "onEnable", "onDisable", "onDestroy"}), Lines{});
        EXPECT_EQ(engine().scene().name(), "old.json");
        EXPECT_EQ(engine().liveObjectCount(), 1u);
        engine().tick();
        // The old scene must not merely exist but still run.
        EXPECT_EQ(Probe::entries({"update"}), Lines{"Old.update"});
    }
}

// Three failures in turn: a scene without a file, a build list of the wrong shape, and no build
// list. The content folder is switched before each of the last two, so the loader reads the new
// one.
TEST_F(SceneFileTest, MissingSceneFileAndBadBuildList) {
    std::string error;
    EXPECT_FALSE(engine().loadSceneNow("nowhere", error));
    EXPECT_NE(error.find("scenes/nowhere.json: cannot read the file"), std::string::npos) << error;
    TempDir dir;
    // Valid JSON, but the entry is a number where a scene name belongs.
    dir.write("build.json", R"({"scenes": [1]})");
    useContentDir(dir.path());
    // The string is reused, so it is emptied first; an old message could otherwise satisfy the
    // search below.
    error.clear();
    EXPECT_FALSE(engine().loadBuildList(error));
    EXPECT_NE(error.find("build.json"), std::string::npos) << error;
    // A folder with nothing in it, so build.json can't be read at all; the message differs from
    // the one for a malformed list.
    TempDir empty;
    useContentDir(empty.path());
    error.clear();
    EXPECT_FALSE(engine().loadBuildList(error));
    EXPECT_NE(error.find("cannot read the list of scenes"), std::string::npos) << error;
}

/*
 * Pins down when component hooks run as objects are loaded, copied, switched on and off, or
 * destroyed. Probes write their hooks to one shared journal as "object.hook" in call order; a test
 * typically clears it, runs a frame or more, and compares the entries, often filtered by hook
 * name. Probe::onUpdate lets a test act in the middle of a frame. That callback, the journal and
 * Probe::global are static, so all probes in a test share them.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "scene/SceneLoader.h"
#include "time/Time.h"

using Lines = std::vector<std::string>;

class LifecycleTest : public CoreTest {};

TEST_F(LifecycleTest, ObjectsCreatedAtLoad) {
    loadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "late"}],
         "children": [{"name": "Child", "components": [{"type": "Probe"}]}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe"}]},
        {"name": "Quiet", "components": [{"type": "Probe", "enabled": false}]},
        {"name": "Last", "tag": "late", "components": [{"type": "Probe"}]}]})");
    // Awake and onEnable at load, parent before child, nothing for the inactive object; a
    // disabled component wakes but is not enabled.
    EXPECT_EQ(Probe::entries(), (Lines{"A.awake", "A.onEnable", "Child.awake", "Child.onEnable", "Quiet.awake",
                                       "Last.awake", "Last.onEnable"}));
    // Every object of the file is in the scene by the time the first awake runs.
    EXPECT_TRUE(engine().find("A")->getComponent<Probe>()->foundAtAwake);

    // Drops the entries from loading, so the next comparison holds the first frame alone.
    Probe::journal.clear();
    engine().tick();
    // Hooks run pass by pass, not object by object: the last start comes before the first update,
    // and the last update before the first lateUpdate. Off and Quiet appear in none of the passes.
    EXPECT_EQ(Probe::entries({"start", "update", "lateUpdate"}),
              (Lines{"A.start", "Child.start", "Last.start", "A.update", "Child.update", "Last.update", "A.lateUpdate",
                     "Child.lateUpdate", "Last.lateUpdate"}));
    Probe::journal.clear();
    engine().tick();
    EXPECT_EQ(Probe::entries({"start"}), Lines{});  // start runs once
    EXPECT_EQ(Probe::entries({"update"}).size(), 3u);
}

TEST_F(LifecycleTest, CopiedDuringAFrame) {
    useContentDir(fixturesDir() / "scene");
    engine().createObject("Spawner").addComponent<Probe>();
    // Gets the spawner's own start out of the way, so the next frame's journal shows no start at
    // all.
    engine().tick();
    const SceneObject& tpl = Templates::get("templates/pickup.json");
    Ref<SceneObject> copy;
    // The value is 7 during the copy and 9 by the next frame, so whichever one awake recorded
    // tells when it ran.
    Probe::global = 7;
    // The callback runs for every probe that updates, the copy's included, so the name check and
    // the empty Ref together limit it to one copy. A probe journals its update after the callback
    // returns, which is why the copy's awake entries stand before Spawner.update.
    Probe::onUpdate = [&](Probe& p) {
        if (p.object().name() == "Spawner" && !copy) copy = &engine().instantiate(tpl);
    };
    Probe::journal.clear();
    engine().tick();
    // awake and onEnable at the moment of the copy, inside the spawner's update; the copy
    // neither starts nor updates in the frame it was made.
    EXPECT_EQ(Probe::entries({"awake", "onEnable", "start", "update", "lateUpdate"}), (Lines{"Pickup.awake", "Pickup.onEnable", "Glow.awake", "Glow.onEnable", "Spawner.update",
                                       "Spawner.lateUpdate"}));
    ASSERT_TRUE(copy);
    Probe::global = 9;
    Probe::journal.clear();
    engine().tick();
    EXPECT_EQ(Probe::entries({"start", "update"}),
              (Lines{"Pickup.start", "Glow.start", "Spawner.update", "Pickup.update", "Glow.update"}));
    // awake read the process-wide field as it stood at the copy.
    EXPECT_EQ(copy->getComponent<Probe>()->globalAtAwake, 7);
    // The template itself never wakes.
    EXPECT_EQ(tpl.getComponent<Probe>()->globalAtAwake, -1);
    EXPECT_FALSE(tpl.live());
}

TEST_F(LifecycleTest, EnabledLater) {
    loadSceneText(R"({"objects": [
        {"name": "Parent", "active": false, "children": [{"name": "Kid", "components": [{"type": "Probe"}]}]},
        {"name": "Quiet", "components": [{"type": "Probe", "enabled": false}]}]})");
    engine().runFrames(2);
    // Waking depends on the object being active, not on the component being enabled. Kid has not
    // even woken, because its parent is inactive.
    EXPECT_EQ(Probe::entries(), Lines{"Quiet.awake"});
    Probe::journal.clear();

    SceneObject& parent = *engine().find("Parent");
    parent.setActive(true);
    // Both hooks have run by the time setActive returns, with no frame in between; start waits for
    // the next tick.
    EXPECT_EQ(Probe::entries(), (Lines{"Kid.awake", "Kid.onEnable"}));
    engine().tick();
    EXPECT_EQ(Probe::entries({"start", "update"}), (Lines{"Kid.start", "Kid.update"}));

    Probe::journal.clear();
    parent.setActive(false);
    engine().runFrames(3);
    EXPECT_EQ(Probe::entries(), Lines{"Kid.onDisable"});  // nothing runs while inactive

    Probe::journal.clear();
    parent.setActive(true);
    engine().tick();
    // Back again: onEnable, no second awake or start.
    EXPECT_EQ(Probe::entries({"awake", "onEnable", "start", "update"}), (Lines{"Kid.onEnable", "Kid.update"}));

    // Parent goes inactive before the journal is cleared, so neither Kid.onDisable nor Kid's
    // updates mix with Quiet's entries below.
    parent.setActive(false);
    Probe::journal.clear();
    Probe& quiet = *engine().find("Quiet")->getComponent<Probe>();
    EXPECT_FALSE(quiet.isActiveAndEnabled());
    quiet.setEnabled(true);
    EXPECT_TRUE(quiet.isActiveAndEnabled());
    engine().tick();
    quiet.setEnabled(false);
    engine().tick();
    EXPECT_EQ(Probe::entries({"awake", "onEnable", "onDisable", "start", "update"}),
              (Lines{"Quiet.onEnable", "Quiet.start", "Quiet.update", "Quiet.onDisable"}));
    // Two frames ran, but the component was disabled again before the second.
    EXPECT_EQ(quiet.updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedToALiveObject) {
    SceneObject& o = engine().createObject("Live");
    engine().tick();
    Probe& p = o.addComponent<Probe>();
    // On a live, active object addComponent itself wakes and enables the probe, so the entries are
    // there before any tick.
    EXPECT_EQ(Probe::entries(), (Lines{"Live.awake", "Live.onEnable"}));
    engine().tick();
    EXPECT_EQ(Probe::entries({"start", "update"}), (Lines{"Live.start", "Live.update"}));
    EXPECT_EQ(p.updates, 1);
}

// destroy() marks the object and leaves it findable until the frame ends. The whole subtree is
// then disabled before the first onDestroy runs, so a parent's onDestroy comes after its child's
// onDisable.
TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrame) {
    loadSceneText(R"({"objects": [
        {"name": "Doomed", "components": [{"type": "Probe"}],
         "children": [{"name": "Part", "components": [{"type": "Probe"}]}]},
        {"name": "Watcher", "components": [{"type": "Probe"}]}]})");
    engine().tick();
    SceneObject& doomed = *engine().find("Doomed");
    Ref<SceneObject> handle(&doomed);
    // Refers to a component on the child, to show that destroying the parent empties references
    // further down the tree too.
    Ref<Probe> partProbe(engine().find("Doomed/Part")->getComponent<Probe>());
    bool stillThereInFrame = false;
    Probe::onUpdate = [&](Probe& p) {
        if (p.object().name() == "Doomed") engine().destroy(p.object());
        // Watcher updates after Doomed: the object is still in the scene, marked.
        if (p.object().name() == "Watcher")
            stillThereInFrame = handle && handle->destroyPending() && engine().find("Doomed") == handle.get();
    };
    Probe::journal.clear();
    engine().tick();
    EXPECT_TRUE(stillThereInFrame);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(partProbe);
    EXPECT_EQ(handle.get(), nullptr);
    // An empty Ref tests false and get() gives null, but dereferencing it throws instead of
    // yielding a bad reference.
    EXPECT_THROW(*handle, MissingReference);
    EXPECT_EQ(engine().find("Doomed"), nullptr);
    // Watcher is the one left; Part went with its parent.
    EXPECT_EQ(engine().liveObjectCount(), 1u);
    // Its lateUpdate still ran, then it was disabled and destroyed.
    EXPECT_EQ(Probe::entries({"lateUpdate", "onDisable", "onDestroy"}),
              (Lines{"Doomed.lateUpdate", "Part.lateUpdate", "Watcher.lateUpdate", "Doomed.onDisable", "Part.onDisable",
                     "Doomed.onDestroy", "Part.onDestroy"}));
}

TEST_F(LifecycleTest, DestroyAfterADelay) {
    SceneObject& o = engine().createObject("Timed");
    o.addComponent<Probe>();
    Ref<SceneObject> handle(&o);
    engine().destroy(o, 0.5f);
    // During the delay the object is not yet marked; destroyPending() is still false right after
    // the call.
    EXPECT_FALSE(o.destroyPending());
    int frames = 0;
    // The loop watches the Ref because `o` dangles once the object is gone. The cap of 100 frames
    // ends the test if the destroy never comes.
    while (handle && frames < 100) {
        engine().tick();
        ++frames;
    }
    EXPECT_EQ(frames, 30);  // 0.5 s at 60 frames a second
    EXPECT_NEAR(Time::time(), 0.5, 1e-4);
    EXPECT_EQ(Probe::entries({"onDestroy"}), Lines{"Timed.onDestroy"});
}

TEST_F(LifecycleTest, DestroyingAChildAndItsParentTogether) {
    SceneObject& parent = engine().createObject("P");
    SceneObject& child = engine().createObject("C");
    child.setParent(&parent);
    child.addComponent<Probe>();
    // The child is due for destruction by three routes: its own call, its parent's subtree, and
    // the repeated call. It must still get a single onDestroy.
    engine().destroy(child);
    engine().destroy(parent);
    engine().destroy(child);  // twice is harmless
    engine().tick();
    EXPECT_EQ(engine().liveObjectCount(), 0u);
    EXPECT_EQ(Probe::entries({"onDestroy"}), Lines{"C.onDestroy"});
}

TEST_F(LifecycleTest, NeverActiveObjectsGetNoHooksWhenDestroyed) {
    SceneObject& o = engine().createObject("Asleep");
    // The object has to be inactive before the probe is added, since adding one to an active live
    // object wakes it at once.
    o.setActive(false);
    o.addComponent<Probe>();
    engine().destroy(o);
    engine().tick();
    EXPECT_EQ(engine().liveObjectCount(), 0u);
    // A component that never woke gets no onDisable or onDestroy either, so the journal stays
    // empty although the object is gone.
    EXPECT_EQ(Probe::entries(), Lines{});
}

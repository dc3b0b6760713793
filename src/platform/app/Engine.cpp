/*
 * Drives the frame and carries components through awake, onEnable, start, the per-frame hooks,
 * onDisable and onDestroy. Live components sit in numbered slots: activate appends one, forgetLive
 * empties one, and compactLive closes the gaps near the end of a frame, so the passes can walk by
 * index while hooks enable and disable things. Three arrays must agree on those slots: live_,
 * liveHooks_ and the sorted lists in hookSlots_. Destruction and work between frames are queued
 * and run at their own step of tick, while replaceScene is handed to SceneChanges as a callback.
 */
#include "app/Engine.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/ProcessMemory.h"
#include "log/Log.h"
#include "scene/SceneLoader.h"
#include "scene/TypeRegistry.h"
#include "time/Time.h"

Engine::Engine() {
    // Checked before anything is set: a second engine throws here, its destructor never runs, and
    // current_ still names the first.
    if (current_) throw std::logic_error("only one Engine may run at a time");
    current_ = this;
    setCurrent(this);
    Time::reset();
    Log::forgetSaid();
}

Engine::~Engine() {
    // Close the scene while the engine can still run onDisable hooks.
    keptCopies_.clear();
    // The roots leave the scene first, so inScene is false for them while their hooks run and a
    // destroy from a hook queues nothing. The systems go after the trees, and current_ after both,
    // so hooks and system destructors can still reach the engine.
    std::vector<std::unique_ptr<SceneObject>> roots = std::move(scene_.roots_);
    for (auto& r : roots) closeTree(*r);
    roots.clear();
    systems_.clear();
    Templates::clear();
    current_ = nullptr;
    setCurrent(nullptr);
}

Engine& Engine::get() {
    if (!current_) throw std::logic_error("no Engine is running");
    return *current_;
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> s) {
    systems_.push_back(std::move(s));
    return *systems_.back();
}

void Engine::reportError(const Component& c, const char* callback, const char* what) {
    const std::string typeName = c.type_ ? c.type_->name : "Component";
    const std::string objPath = c.object_ ? c.object_->path() : "?";
    // A fault inside a frame's callback comes back at every frame: said once for the component
    // and the reason.
    const std::string source = fmt::format("{}.{} on '{}'", typeName, callback, objPath);
    Log::errorOnce(source, what, fmt::format("Error in {}: {}", source, what));
}

void Engine::reportMissingReference(const Component& c, const char* callback, const char* what) {
    std::string detail = what;
    std::string unset;
    if (c.type_)
        for (const auto& f : c.type_->fields)
            if (f.unset && f.unset(c)) unset += (unset.empty() ? "'" : ", '") + f.name + "'";
    if (!unset.empty()) detail += "; reference settings not set or gone: " + unset;
    // This function is static and may run with no engine, so it asks current(), which can be null,
    // where get() would throw.
    if (Engine* e = current()) detail += "; scene '" + e->scene().name() + "'";
    reportError(c, callback, detail.c_str());
}

// ---- lifecycle ----

void Engine::activate(Component& c) {
    // The flag is set before the call, so an awake that throws or comes back here is not run
    // twice. A disabled component is woken too.
    if (!c.awoken_) {
        c.awoken_ = true;
        guarded(c, "awake", [&] { c.awake(); });
    }
    // Tested after awake, which may itself have disabled the component or its object. enabledSeen_
    // pairs each onEnable with one onDisable.
    if (!c.enabled_ || c.enabledSeen_ || !c.object_->activeInHierarchy() || !c.object_->live()) return;
    c.enabledSeen_ = true;
    c.liveIndex_ = static_cast<int>(live_.size());
    live_.push_back(&c);
    // A component without a type counts as having all hooks, so no pass skips it. Routines it
    // already has set their bit at once.
    liveHooks_.push_back(static_cast<uint8_t>((c.type_ ? c.type_->hooks : static_cast<uint8_t>(kAllHooks)) | (c.routines_.empty() ? 0 : kLiveRoutines)));
    // The new slot is the highest so far, so appending it keeps each list in rising order.
    listSlot(static_cast<uint32_t>(c.liveIndex_), liveHooks_.back());
    // Slot and pending start are both in place before onEnable runs, so an onEnable that disables
    // its own component finds a complete entry to undo. Enabling again before the start may queue
    // it twice; runStarts passes over the second.
    if (!c.started_) pendingStart_.emplace_back(&c);
    guarded(c, "onEnable", [&] { c.onEnable(); });
}

void Engine::deactivate(Component& c) {
    if (!c.enabledSeen_) return;
    c.enabledSeen_ = false;
    // The slot is emptied before onDisable runs, so a pass under way no longer reaches this
    // component.
    forgetLive(c);
    c.stopAllRoutines();
    guarded(c, "onDisable", [&] { c.onDisable(); });
}

void Engine::forgetLive(Component& c) {
    if (c.liveIndex_ >= 0 && static_cast<size_t>(c.liveIndex_) < live_.size() && live_[c.liveIndex_] == &c) {
        // The slot is emptied, not erased: erasing would shift later components under a pass that
        // is walking by index. Its entries in hookSlots_ stay behind, which is why readers test
        // liveHooks_ again.
        live_[c.liveIndex_] = nullptr;
        liveHooks_[c.liveIndex_] = 0;
        // Keeps the lowest hole: after slots 7, 3 and 9 are emptied it is 3.
        if (!liveHoles_ || static_cast<size_t>(c.liveIndex_) < firstHole_) firstHole_ = static_cast<size_t>(c.liveIndex_);
        liveHoles_ = true;
    }
    c.liveIndex_ = -1;
}

void Engine::noteRoutines(const Component& c) {
    if (c.liveIndex_ < 0 || static_cast<size_t>(c.liveIndex_) >= live_.size() || live_[c.liveIndex_] != &c) return;
    uint8_t& bits = liveHooks_[c.liveIndex_];
    if (bits & kLiveRoutines) return;
    bits |= kLiveRoutines;
    // Its slot may lie anywhere: into its place in the list, unless it is still listed.
    auto& slots = hookSlots_[std::countr_zero(kLiveRoutines)];
    // stepRoutinesAt clears the bit but leaves the slot listed, so a clear bit does not prove the
    // slot is absent. A second entry would break the strict order the searches rely on.
    const auto at = std::lower_bound(slots.begin(), slots.end(), static_cast<uint32_t>(c.liveIndex_));
    if (at == slots.end() || *at != static_cast<uint32_t>(c.liveIndex_)) slots.insert(at, static_cast<uint32_t>(c.liveIndex_));
}

// Takes the lowest set bit each round: bits 10000101 put the slot into lists 0, 2 and 7. Callers
// must pass rising slots, since it appends without sorting.
void Engine::listSlot(uint32_t i, uint8_t bits) {
    while (bits) {
        const int b = std::countr_zero(bits);
        hookSlots_[b].push_back(i);
        bits = static_cast<uint8_t>(bits & (bits - 1));
    }
}

void Engine::compactLive() {
    if (!liveHoles_) return;
    // What lies before the first hole keeps its slot and its places in the lists (the scene's
    // own components, older than the street's blocks that come and go): only the rest moves.
    const size_t from = firstHole_;
    // With live_ as A, hole, C, hole, E, the first hole is 1: entries from 1 up are cut from each
    // list, C moves to slot 1, E to slot 2, and they are listed anew.
    for (auto& slots : hookSlots_) slots.erase(std::lower_bound(slots.begin(), slots.end(), static_cast<uint32_t>(from)), slots.end());
    size_t out = from;
    for (size_t i = from; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (!c) continue;
        // forgetLive and noteRoutines find a component through this index, so it must move with
        // the slot.
        c->liveIndex_ = static_cast<int>(out);
        liveHooks_[out] = liveHooks_[i];
        listSlot(static_cast<uint32_t>(out), liveHooks_[out]);
        live_[out++] = c;
    }
    live_.resize(out);
    liveHooks_.resize(out);
    liveHoles_ = false;
}

// ---- the frame ----

void Engine::tick(float measuredDelta) {
    runBetweenFrames();
    Time::beginFrame(fixedFrameTime_ ? *fixedFrameTime_ : measuredDelta);
    for (auto& s : systems_) s->beginFrame();
    runPhysicsSteps();
    // The hook passes skip components that have not started, so one enabled during update gets its
    // start, and its first update, in the next frame.
    runStarts();
    forEachLiveWith(kHookUpdate, [](Component& c) { guarded(c, "update", [&] { c.update(); }); });
    for (auto& s : systems_) s->afterUpdate();
    runRoutinesAndInvokes();
    forEachLiveWith(kHookLateUpdate, [](Component& c) { guarded(c, "lateUpdate", [&] { c.lateUpdate(); }); });
    for (auto& s : systems_) s->draw();
    runDestroys();
    sceneChanges_.runPending(fixedFrameTime_.has_value());
    // Runs when no pass is walking the slots, after destruction and the scene change have left
    // their holes.
    compactLive();
    for (auto& s : systems_) s->endFrame();
}

void Engine::redraw() {
    for (auto& s : systems_) s->beginFrame();
    for (auto& s : systems_) s->draw();
    for (auto& s : systems_) s->endFrame();
}

void Engine::runSeconds(double seconds) {
    const double end = Time::time() + seconds;
    while (Time::time() + 1e-9 < end && !quitRequested_) tick(fixedFrameTime_ ? 0.0f : 1.0f / 60.0f);
}

void Engine::runPhysicsSteps() {
    physicsAccumulator_ += Time::deltaTime();
    const double step = Time::kPhysicsStep;
    // Were the step 0.02 s, a 0.05 s frame from zero would run two steps and carry 0.01 s over.
    // The small tolerance keeps rounding from putting a due step off by a frame.
    while (physicsAccumulator_ + 1e-7 >= step) {
        physicsAccumulator_ -= step;
        forEachLiveWith(kHookFixedUpdate, [](Component& c) { guarded(c, "fixedUpdate", [&] { c.fixedUpdate(); }); });
        for (auto& s : systems_) s->physicsStep(Time::kPhysicsStep);
    }
    // The tolerance can leave a tiny negative remainder, which is cut to zero.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
}

void Engine::runStarts() {
    // A start may create objects whose own start then runs in the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // Swapped out because a start may append to pendingStart_ while the batch is being walked.
        batch.swap(pendingStart_);
        for (auto& r : batch) {
            Component* c = r.get();
            // One disabled before its start is dropped here; activate queues it again when it is
            // next enabled.
            if (!c || c->started_ || !c->enabledSeen_) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
}

void Engine::runRoutineStep(Component& c, RoutineState& r) {
    r.running = true;
    try {
        r.routine.resume();
    } catch (const MissingReference& e) {
        reportMissingReference(c, "routine", e.what());
        r.routine = Routine();
    } catch (const std::exception& e) {
        reportError(c, "routine", e.what());
        r.routine = Routine();
    } catch (...) {
        reportError(c, "routine", "unknown exception");
        r.routine = Routine();
    }
    r.running = false;
    // A stop asked for while the routine was running takes effect here, once resume has returned,
    // as its state must not be freed under it.
    if (r.stopped) {
        r.routine = Routine();
        r.stopped = false;
    }
}

void Engine::stepRoutinesAt(uint32_t i, int64_t frame, double now) {
    if (!(liveHooks_[i] & kLiveRoutines)) return;
    Component* c = live_[i];
    if (!c) return;
    if (c->routines_.empty()) {
        liveHooks_[i] &= static_cast<uint8_t>(~kLiveRoutines);
        return;
    }
    // A step may free the component, so this Ref is tested before c is touched again.
    Ref<Component> alive(c);
    // The size is read anew each round because a step may start further routines on the same
    // component.
    for (size_t k = 0; k < c->routines_.size(); ++k) {
        RoutineState& r = *c->routines_[k];
        if (!r.routine.due(frame, now)) continue;
        runRoutineStep(*c, r);
        if (!alive) break;
    }
    if (!alive) return;
    auto& rs = c->routines_;
    rs.erase(std::remove_if(rs.begin(), rs.end(), [](const auto& r) { return !r->running && r->routine.done(); }), rs.end());
}

void Engine::runRoutinesAndInvokes() {
    const int64_t frame = Time::frameCount();
    const double now = Time::time();
    const size_t n = live_.size();
    // The slots with routines in order. A step may start routines elsewhere, which puts a slot
    // into the list anywhere: the walk goes on from the slot after the one it left, by value.
    const auto& slots = hookSlots_[std::countr_zero(kLiveRoutines)];
    for (size_t at = 0; at < slots.size();) {
        const uint32_t i = slots[at];
        if (i >= n) break;
        stepRoutinesAt(i, frame, now);
        // If the list is 2, 5, 9 and the step at 5 inserts 3, adding one to the position would
        // land on 5 again; searching past the value 5 gives 9.
        at = static_cast<size_t>(std::upper_bound(slots.begin(), slots.end(), i) - slots.begin());
    }

    delayedCalls_.runDue(now);
}

void Engine::queueOperation(Component& c, std::string op) {
    Ref<Component> target(&c);
    queueBetweenFrames([target, op = std::move(op)] {
        Component* comp = target.get();
        // The component may have gone or been disabled since the operation was queued; it is then
        // dropped silently.
        if (!comp || !comp->isActiveAndEnabled()) return;
        guarded(*comp, op.c_str(), [&] {
            if (!comp->type().call(*comp, op))
                Log::errorOnce(comp->object().path(), "operation " + op,
                               fmt::format("{} has no operation '{}' (on '{}')", comp->type().name, op, comp->object().path()));
        });
    });
}

void Engine::runBetweenFrames() {
    while (!betweenFrames_.empty()) {
        std::vector<std::function<void()>> work;
        // Work queued by a handler lands in the emptied list and runs in this same call, after the
        // current batch.
        work.swap(betweenFrames_);
        for (auto& w : work) {
            // A failing handler must not take the frame loop down with it.
            try {
                w();
            } catch (const std::exception& e) {
                Log::error(fmt::format("Error between frames: {}", e.what()));
            } catch (...) {
                Log::error("Error between frames: unknown exception");
            }
        }
    }
}

// ---- objects ----

SceneObject& Engine::createObject(const std::string& name) {
    return scene_.addRoot(std::make_unique<SceneObject>(name));
}

SceneObject& Engine::instantiate(const SceneObject& original) {
    auto copy = cloneTree(original);
    return scene_.addRoot(std::move(copy));
}

SceneObject& Engine::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation) {
    auto copy = cloneTree(original);
    // Placed before it joins the scene, so awake and onEnable already see the final position.
    copy->transform().setLocalPosition(position);
    copy->transform().setLocalRotation(rotation);
    return scene_.addRoot(std::move(copy));
}

SceneObject& Engine::instantiateReusing(const SceneObject& original, const Vec3& position, const Quat& rotation) {
    std::unique_ptr<SceneObject> copy = keptCopies_.take(original);
    if (copy) ++copiesReused_;
    else copy = cloneTree(original);
    copy->transform().setLocalPosition(position);
    copy->transform().setLocalRotation(rotation);
    return scene_.addRoot(std::move(copy));
}

SceneObject& Engine::instantiate(const SceneObject& original, SceneObject& parent) {
    return parent.addChild(cloneTree(original));
}

bool Engine::inScene(SceneObject& obj) {
    const SceneObject* root = obj.root();
    return std::any_of(scene_.roots_.begin(), scene_.roots_.end(), [&](const auto& r) { return r.get() == root; });
}

void Engine::destroy(SceneObject& obj, float delay) {
    // Templates and other objects kept aside are not the scene's to remove: copies depend on them.
    if (!inScene(obj)) {
        Log::error(fmt::format("Cannot destroy '{}': it is not in the running scene (a template?)", obj.path()));
        return;
    }
    // Only an immediate destroy marks the object; one with a delay stays unmarked while it waits.
    if (delay <= 0.0f) obj.destroyPending_ = true;
    destroys_.push_back({Ref<SceneObject>(&obj), Time::time() + std::max(0.0f, delay), {}});
}

void Engine::destroyKeeping(SceneObject& obj, const SceneObject& original) {
    if (!keepingCopies_) return destroy(obj);
    if (!inScene(obj)) {
        Log::error(fmt::format("Cannot destroy '{}': it is not in the running scene (a template?)", obj.path()));
        return;
    }
    obj.destroyPending_ = true;
    // If the template is gone by the time this is carried out, keepAs reads as null and the object
    // is freed as usual.
    destroys_.push_back({Ref<SceneObject>(&obj), Time::time(), Ref<SceneObject>(const_cast<SceneObject*>(&original))});
}

void Engine::closeTree(SceneObject& obj) {
    const SceneObject* parent = obj.transform().parent();
    if (obj.live()) obj.setLive(false, parent ? parent->activeInHierarchy() : true);
    obj.visit([](SceneObject& o) {
        // Walked by index with the size read each round, since onDestroy may change the component
        // list.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            // Only what woke up is told it goes (a never-active object was never set up).
            if (c.awoken_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
        }
    });
}

void Engine::removeObject(SceneObject& obj, const SceneObject* keepAs) {
    if (!inScene(obj)) return;
    closeTree(obj);
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* p = obj.transform().parent()) owned = p->detachChild(obj);
    else owned = scene_.detachRoot(obj);
    // Kept aside, its components go here as they would with the tree; either way every Ref to
    // it now reads as gone.
    if (keepAs) keptCopies_.keep(std::move(owned), *keepAs);
    // Otherwise `owned` frees the tree here.
}

void Engine::runDestroys() {
    const double now = Time::time();
    // Collected first because removal runs hooks, which may push onto destroys_; what they add
    // waits for the next frame's pass.
    std::vector<PendingDestroy> due;
    std::erase_if(destroys_, [&](PendingDestroy& d) {
        if (!d.obj) return true;
        if (d.at <= now + 1e-6) {
            due.push_back(d);
            return true;
        }
        return false;
    });
    // The Ref is read again here: an earlier removal may have taken this object with its parent,
    // or it may be listed twice.
    for (auto& d : due)
        if (SceneObject* o = d.obj.get()) removeObject(*o, d.keepAs.get());
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    for (const auto& r : scene_.roots()) {
        r->visit([&](SceneObject& o) {
            // The visit goes through the whole tree, so the test on found keeps the first match
            // from being overwritten.
            if (!found && o.activeInHierarchy() && o.tag() == tag) found = &o;
        });
        if (found) break;
    }
    return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : scene_.roots())
        r->visit([&](SceneObject& o) {
            if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
        });
    return out;
}

// ---- scenes ----

void Engine::replaceScene(std::vector<std::unique_ptr<SceneObject>> roots, const std::string& name) {
    // The old scene closes (onDisable, onDestroy), except the objects that survive changes.
    std::vector<std::unique_ptr<SceneObject>> old = std::move(scene_.roots_);
    scene_.roots_.clear();
    std::vector<std::unique_ptr<SceneObject>> kept;
    for (auto& r : old) {
        if (r->keepOnSceneChange()) {
            kept.push_back(std::move(r));
            continue;
        }
        closeTree(*r);
    }
    // The closed trees must be freed before the next two lines, which drop queued destroys and
    // delayed calls whose target is gone.
    old.clear();
    std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.obj; });
    delayedCalls_.dropGone();
    keptCopies_.clear();  // the next scene lays its own
    // Survivors were never closed, so their components stay live, and they come before the new
    // roots.
    scene_.roots_ = std::move(kept);
    scene_.name_ = name;
    ++sceneLoads_;
    scene_.buildIndex_ = sceneChanges_.buildIndexOf(name);
    // Every object of the new scene is in place before the first awake runs, so awake may
    // look up any of them (by tag, by path).
    std::vector<SceneObject*> arriving;
    for (auto& r : roots) {
        arriving.push_back(r.get());
        scene_.roots_.push_back(std::move(r));
    }
    for (auto& s : systems_) s->sceneArriving();
    if (sceneArriving_) sceneArriving_(name);
    // An earlier root's awake may already have made a later one live or put it under a parent;
    // those are skipped. The plain pointers hold because destroy only queues.
    for (SceneObject* r : arriving)
        if (!r->live() && !r->transform().parent()) r->setLive(true, true);
    // The load's parsing and the old scene leave the heap full of holes.
    ProcessMemory::returnFreePages();
}

/*
 * Passes a component's switching on and off, its delayed calls and its routines to the engine. The
 * component owns its routine states, while the engine runs their steps. Stopping a routine marks
 * or empties its state and leaves the entry in the list.
 */
#include "scene/Component.h"

#include "app/Engine.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"

Component::Component(const Component& other) : Tracked(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() {
    if (liveIndex_ >= 0) {
        if (Engine* e = Engine::current()) e->forgetLive(*this);
    }
}

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag above is kept even where the engine is not told.
    if (!object_ || !object_->live() || !object_->activeInHierarchy()) return;
    if (Engine* e = Engine::current()) {
        if (on) e->activate(*this);
        else e->deactivate(*this);
    }
}

void Component::invoke(std::string_view name, float delay) { Engine::get().addInvoke(*this, name, delay); }

void Component::cancelInvoke(std::string_view name) { Engine::get().cancelInvoke(*this, name); }

void Component::cancelInvoke() { Engine::get().cancelInvoke(*this, {}); }

bool Component::isInvoking(std::string_view name) const { return Engine::get().isInvoking(*this, name); }

RoutineHandle Component::startRoutine(Routine routine) {
    static uint64_t nextId = 1;
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId++;
    state->routine = std::move(routine);
    RoutineHandle h{state->id};
    // Taken before the move; the state stays at its heap address even if the first step starts
    // another routine and routines_ grows.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    Engine::get().noteRoutines(*this);
    // Runs at once up to its first wait, as engines do.
    Engine::get().runRoutineStep(*this, s);
    return h;
}

namespace {
void stopOne(RoutineState& r) {
    // A coroutine may not be destroyed while it is executing, so a running one is only flagged.
    if (r.running) r.stopped = true;
    else r.routine = Routine();
}
}  // namespace

void Component::stopRoutine(RoutineHandle& handle) {
    for (auto& r : routines_)
        if (r && r->id == handle.id) stopOne(*r);
    // Ids start at 1, so a zeroed handle matches no routine here.
    handle.id = 0;
}

void Component::stopAllRoutines() {
    for (auto& r : routines_)
        if (r) stopOne(*r);
}

/*
 * Passes enable changes and delayed calls on to the scene runtime, while each component owns the
 * states of its stepped routines; the runtime steps them, and stopping only marks or empties them
 * here.
 */
#include "scene/Component.h"

#include "scene/SceneObject.h"
#include "scene/SceneRuntime.h"
#include "scene/TypeRegistry.h"

// The copy starts without owner, live index or routines; only the type and enabled flag carry
// over.
Component::Component(const Component& other) : Tracked(other), type_(other.type_), enabled_(other.enabled_) {}

Component::~Component() {
    if (liveIndex_ >= 0) {
        if (SceneRuntime* e = SceneRuntime::current()) e->forgetLive(*this);
    }
}

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Outside the live, active scene only the flag changes and the runtime is not told.
    if (!object_ || !object_->live() || !object_->activeInHierarchy()) return;
    if (SceneRuntime* e = SceneRuntime::current()) {
        if (on) e->activate(*this);
        else e->deactivate(*this);
    }
}

void Component::invoke(std::string_view name, float delay) { SceneRuntime::get().addInvoke(*this, name, delay); }

void Component::cancelInvoke(std::string_view name) { SceneRuntime::get().cancelInvoke(*this, name); }

void Component::cancelInvoke() { SceneRuntime::get().cancelInvoke(*this, {}); }

bool Component::isInvoking(std::string_view name) const { return SceneRuntime::get().isInvoking(*this, name); }

RoutineHandle Component::startRoutine(Routine routine) {
    static uint64_t nextId = 1;
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = nextId++;
    state->routine = std::move(routine);
    RoutineHandle h{state->id};
    // Points at the heap state, so it survives the move below and any growth of routines_ during
    // the step.
    RoutineState& s = *state;
    routines_.push_back(std::move(state));
    SceneRuntime::get().noteRoutines(*this);
    // Runs at once up to its first wait, as engines do.
    SceneRuntime::get().runRoutineStep(*this, s);
    return h;
}

namespace {
void stopOne(RoutineState& r) {
    // A routine may stop itself mid-step; replacing it then would destroy what is still executing.
    if (r.running) r.stopped = true;
    else r.routine = Routine();
}
}  // namespace

void Component::stopRoutine(RoutineHandle& handle) {
    for (auto& r : routines_)
        if (r && r->id == handle.id) stopOne(*r);
    // Ids start at 1, so a zeroed handle matches no routine if stopped again.
    handle.id = 0;
}

void Component::stopAllRoutines() {
    for (auto& r : routines_)
        if (r) stopOne(*r);
}

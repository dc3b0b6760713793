/*
 * Holds a list of named operations with the time each falls due. Running them takes two passes:
 * the due calls are first moved out of the list, then sorted and invoked.
 */
#include "app/DelayedCalls.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/Engine.h"
#include "log/Log.h"
#include "scene/TypeRegistry.h"
#include "time/Time.h"

// A negative delay counts as 0.
void DelayedCalls::add(Component& c, std::string_view op, float delay) {
    calls_.push_back({Ref<Component>(&c), std::string(op), Time::time() + std::max(0.0f, delay)});
}

void DelayedCalls::cancel(const Component& c, std::string_view op) {
    std::erase_if(calls_, [&](const Call& i) {
        return i.target.get() == &c && (op.empty() || i.op == op);
    });
}

bool DelayedCalls::pending(const Component& c, std::string_view op) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& i) {
        return i.target.get() == &c && (op.empty() || i.op == op);
    });
}

// Because due calls leave the list before any runs, an operation may add or cancel calls without
// upsetting the walk; one it adds waits for the next runDue, even with delay 0.
void DelayedCalls::runDue(double now) {
    std::vector<Call> due;
    for (auto it = calls_.begin(); it != calls_.end();) {
        Component* c = it->target.get();
        if (!c) {
            it = calls_.erase(it);
        } else if (it->at <= now + 1e-6 && c->object().activeInHierarchy()) {
            due.push_back(std::move(*it));
            it = calls_.erase(it);
        } else {
            // Not due yet, or its object is inactive: an overdue call stays until a pass finds the
            // object active.
            ++it;
        }
    }
    // Stable, so calls due at the same moment run in the order they were added.
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) { return a.at < b.at; });
    for (auto& inv : due) {
        Component* c = inv.target.get();
        // An earlier call in this batch may have removed the component.
        if (!c) continue;
        Engine::guarded(*c, inv.op.c_str(), [&] {
            if (!c->type().call(*c, inv.op))
                Log::errorOnce(c->object().path(), "invoke " + inv.op,
                               fmt::format("{} has no operation '{}' to invoke (on '{}')", c->type().name, inv.op, c->object().path()));
        });
    }
}

void DelayedCalls::dropGone() {
    std::erase_if(calls_, [](const Call& i) { return !i.target; });
}

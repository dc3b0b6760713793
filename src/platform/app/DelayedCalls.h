#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "scene/Ref.h"

class Component;

// Operations of components called by name some time later (Component::invoke). The calls that
// are due run at the frame's routine step, in the order they fall due, each once its object is
// active; a call whose component has gone is dropped.
class DelayedCalls {
public:
    // Calls `op` on `c` `delay` seconds from now (0: at this frame's routine step).
    void add(Component& c, std::string_view op, float delay);
    void cancel(const Component& c, std::string_view op);  // empty op: every call of c
    bool pending(const Component& c, std::string_view op) const;
    // Runs the calls due at `now`, each guarded like any callback.
    void runDue(double now);
    // Forgets the calls of components that are gone (the old scene's, after a change).
    void dropGone();

private:
    struct Call {
        Ref<Component> target;
        std::string op;
        double at;
    };
    std::vector<Call> calls_;
};

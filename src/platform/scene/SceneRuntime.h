#pragma once
#include <string_view>

class Component;
class Scene;
struct RoutineState;

// What scene objects and components ask of the frame loop that runs them: to put a component
// into play or take it out, to step its routines, to call its operations later, and the scene
// that holds the root objects. The engine is one and registers itself while it runs, so the
// scene layer needs nothing of the engine's own class.
class SceneRuntime {
public:
    // The one running, or null (no engine: templates and objects built outside of one).
    static SceneRuntime* current() { return current_; }
    // The one running; throws when there is none.
    static SceneRuntime& get();

    virtual Scene& scene() = 0;

    // The component's lifecycle: awake, onEnable and the live list; onDisable; out of the list.
    virtual void activate(Component& c) = 0;
    virtual void deactivate(Component& c) = 0;
    virtual void forgetLive(Component& c) = 0;
    // A live component has routines to step (set when one starts).
    virtual void noteRoutines(const Component& c) = 0;
    virtual void runRoutineStep(Component& c, RoutineState& r) = 0;

    // Delayed calls by name (an empty `op` names every call of the component).
    virtual void addInvoke(Component& c, std::string_view op, float delay) = 0;
    virtual void cancelInvoke(const Component& c, std::string_view op) = 0;
    virtual bool isInvoking(const Component& c, std::string_view op) const = 0;

protected:
    SceneRuntime() = default;
    ~SceneRuntime() = default;
    SceneRuntime(const SceneRuntime&) = delete;
    SceneRuntime& operator=(const SceneRuntime&) = delete;
    static void setCurrent(SceneRuntime* runtime) { current_ = runtime; }

private:
    static inline SceneRuntime* current_ = nullptr;
};

#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Ref.h"
#include "scene/SceneMemory.h"
#include "scene/Routine.h"

class SceneObject;
class Transform;
class ComponentType;
class Collider;
class Collision;
class GuiPainter;

// Base of every component. The engine calls the hooks at fixed moments of the frame; nothing
// runs on an inactive object or a disabled component (awake excepted: it runs once when the
// object first becomes active, even if the component itself is disabled).
//
// Components are copied when a template is copied: settings and working fields copy with the
// default copy constructor; a component that holds engine resources (a physics body, a mixer
// channel) makes them in awake/onEnable instead of copying them.
class Component : public Tracked {
public:
    BD_SCENE_MEMORY
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    bool attached() const { return object_ != nullptr; }
    Transform& transform() const;
    const ComponentType& type() const { return *type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and living in the scene.
    bool isActiveAndEnabled() const { return enabledSeen_; }

    // Lifecycle hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(Collision&) {}
    virtual void onGui(GuiPainter&) {}
    virtual void onDestroy() {}

    // Calls the operation registered under `name` after `delay` seconds (0: at this frame's
    // routine step). An unknown name is a log line, not a crash.
    void invoke(std::string_view name, float delay);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    // Stepped routines: run from the frame's routine step; stopped when this component is
    // disabled or destroyed.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle& handle);
    void stopAllRoutines();

private:
    friend class SceneObject;
    friend class Engine;
    friend class ComponentType;
    SceneObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledSeen_ = false;  // onEnable called, onDisable not yet
    int liveIndex_ = -1;        // slot in the engine's list of live components
    std::vector<std::unique_ptr<RoutineState>> routines_;
};

// Components register under their class name; this gives each one its type record.
template <class T>
concept ComponentClass = std::is_base_of_v<Component, T>;

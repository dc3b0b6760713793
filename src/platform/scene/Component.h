#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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
//
// A type may also declare `void reuse(const T& original)`: a component kept aside with its
// object (KeptCopies, the street's blocks) is then set again from the template's component
// instead of being destroyed and copied. It is called after onDisable and onDestroy, with the
// engine's own fields already as a copy's; it sets every field of the type, settings and working
// fields alike, to what a copy of `original` has, and releases first whatever the destructor
// would have released.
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
    friend class KeptCopies;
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

// The per-frame hooks a component type overrides. The frame loop calls only these: most
// components of a scene have no update, lateUpdate, fixedUpdate or onGui of their own, and a
// call to an empty hook on each of them at every frame costs more than all the real ones.
enum ComponentHook : uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
    kHookGui = 8,
    kAllHooks = kHookUpdate | kHookLateUpdate | kHookFixedUpdate | kHookGui,
};

// The hooks T has of its own or from a base between it and Component (what `&T::update` names
// is then not Component's). Anything unclear, an overload or a hidden member, counts as having it.
template <class T>
constexpr uint8_t componentHooks() {
    uint8_t m = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::update), void (Component::*)()>; }) m |= kHookUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>; }) m |= kHookLateUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>; }) m |= kHookFixedUpdate;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::onGui), void (Component::*)(GuiPainter&)>; }) m |= kHookGui;
    return m;
}

// Components register under their class name; this gives each one its type record.
template <class T>
concept ComponentClass = std::is_base_of_v<Component, T>;

/*
 * Carries out a button's bound work by looking components up by registered type name. The start
 * and press methods build the same list, main call first, and pass each entry through resolve:
 * start only logs what fails, while press queues what succeeds. Resolving again at press time
 * matters because a target can disappear after start.
 */
#include "ui/Button.h"

#include <fmt/format.h>

#include "app/Engine.h"
#include "log/Log.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"

Component* Button::resolve(const ButtonCall& call, std::string& why) const {
    SceneObject* obj = call.target.get();
    if (!obj) {
        why = "its target object is not set or is gone";
        return nullptr;
    }
    for (const auto& c : obj->components()) {
        const ComponentType* t = TypeRegistry::instance().find(typeid(*c));
        if (!t) continue;
        if (!call.component.empty() && t->name != call.component) continue;
        if (t->hasOperation(call.operation)) return c.get();
        // Without a component name the search moves on to the next component; with one, it stops
        // at the first component of that type, even if a later one of the same type exists.
        if (call.component.empty()) continue;  // the first component that has it
        why = fmt::format("{} has no operation '{}'", t->name, call.operation);
        return nullptr;
    }
    why = call.component.empty()
              ? fmt::format("no component of '{}' has an operation '{}'", obj->path(), call.operation)
              : fmt::format("'{}' has no component {}", obj->path(), call.component);
    return nullptr;
}

void Button::start() {
    // Tell the content author at scene start, not at the first tap.
    std::vector<ButtonCall> all;
    // Either field alone makes this a main call, so a half-filled binding still goes through
    // resolve; a button with neither is skipped silently.
    if (!operation.empty() || target) all.push_back({target, component, operation});
    all.insert(all.end(), calls.begin(), calls.end());
    for (const auto& call : all) {
        std::string why;
        if (!resolve(call, why)) Log::error(fmt::format("Button on '{}': {}", object().path(), why));
    }
}

bool Button::press() {
    if (!isActiveAndEnabled() || !interactable) return false;
    Engine& engine = Engine::get();
    std::vector<ButtonCall> all;
    if (!operation.empty() || target) all.push_back({target, component, operation});
    all.insert(all.end(), calls.begin(), calls.end());
    for (const auto& call : all) {
        std::string why;
        if (Component* c = resolve(call, why)) engine.queueOperation(*c, call.operation);
        else Log::error(fmt::format("Button on '{}' pressed: {}", object().path(), why));
    }
    if (!hide.empty() || !show.empty()) {
        // The lambda owns copies of both lists, so it does not read the button when it runs later.
        // Showing comes second, so an object in both lists ends up active.
        engine.queueBetweenFrames([hide = hide, show = show] {
            for (const auto& o : hide)
                if (SceneObject* obj = o.get()) obj->setActive(false);
            for (const auto& o : show)
                if (SceneObject* obj = o.get()) obj->setActive(true);
        });
    }
    return true;
}

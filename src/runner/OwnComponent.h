#pragma once
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// A component of the holder's own object, found by type when first asked for and kept while it
// lives there: what SceneObject::getComponent gives (an object's components only ever join after
// the ones it has), without searching the object's list each time the hero asks several times a
// frame. A copy of the holder starts without it. (T may be only declared where it is held.)
template <class T>
class OwnComponent {
public:
    OwnComponent() = default;
    OwnComponent(const OwnComponent&) {}
    OwnComponent& operator=(const OwnComponent&) {
        kept_ = {};
        return *this;
    }

    T* of(const SceneObject& owner) const {
        T* c = kept_.get();
        if (c && &c->object() == &owner) return c;
        c = owner.getComponent<T>();
        kept_ = c;
        return c;
    }

private:
    mutable Ref<T> kept_;
};

/*
 * Keeps a tree of owned objects together with the active and live flags that decide which
 * components are in play. setActive and addChild pass the new state to refreshActive or setLive,
 * which walk down from the changed object and hand components to the current SceneRuntime. attach,
 * addChild and detachChild also zero copyRoom_ and set reshaped_, since both describe lists that
 * have just changed. copyTree builds a separate tree by linking the fields directly and runs no
 * hooks.
 */
#include "scene/SceneObject.h"

#include <algorithm>

#include "scene/Scene.h"
#include "scene/SceneRuntime.h"
#include "scene/TypeRegistry.h"

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::SceneObject(const std::string& name, const std::string& tag) : name_(name), tag_(tag), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children go first so that a parent's components are still there while children close.
    auto& children = transform_.children_;
    for (SceneObject* c : children) delete c;
    // The pointers just deleted are dropped before the components go, so a component's destructor
    // cannot reach a freed child through this list.
    children.clear();
    components_.clear();
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    const SceneObject* p = transform_.parent();
    // A root counts as having an active parent. Under an inactive parent, setActive(true) records
    // activeSelf_ but the result stays false, so no hook runs until that parent is activated.
    refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Without a change, or outside the running scene, only the flags are updated.
    if (changed && live_) {
        if (SceneRuntime* e = SceneRuntime::current()) {
            // Index loops: a hook may add components to this object.
            for (size_t i = 0; i < components_.size(); ++i) {
                if (now) e->activate(*components_[i]);
                else e->deactivate(*components_[i]);
            }
        }
    }
    // The flag is stored and this object's own hooks run before its children are visited, so going
    // either way parents come before children.
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->refreshActive(now);
}

void SceneObject::setLive(bool live, bool parentActive) {
    // Set before the hooks, so a component that a hook attaches here already sees a live object.
    live_ = live;
    activeInHierarchy_ = parentActive && activeSelf_;
    if (activeInHierarchy_) {
        if (SceneRuntime* e = SceneRuntime::current()) {
            for (size_t i = 0; i < components_.size(); ++i) {
                if (live) e->activate(*components_[i]);
                else e->deactivate(*components_[i]);
            }
        }
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) transform_.children_[i]->setLive(live, activeInHierarchy_);
}

Component& SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    copyRoom_ = 0;
    reshaped_ = true;
    // copyTree clones through type(), so a component that arrives without a type gets it from its
    // actual class here.
    if (!c->type_) c->type_ = &ComponentType::of(*c);
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (live_ && activeInHierarchy_) {
        if (SceneRuntime* e = SceneRuntime::current()) e->activate(ref);
    }
    return ref;
}

SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child, bool keepWorldPose) {
    SceneObject& c = *child;
    // Read while the old parent link still stands; after parent_ changes, the same local pose
    // would give another world pose.
    const Vec3 worldPos = c.transform_.position();
    const Quat worldRot = c.transform_.rotation();
    c.transform_.parent_ = this;
    c.transform_.touch();
    copyRoom_ = 0;
    reshaped_ = true;
    transform_.children_.push_back(child.release());
    if (keepWorldPose) {
        c.transform_.setPosition(worldPos);
        c.transform_.setRotation(worldRot);
    }
    // detachChild leaves live_ as it was, so a move within the running scene takes the second
    // branch and runs hooks only where the active state differs. A newly built child entering a
    // live parent takes the first.
    if (c.live_ != live_) c.setLive(live_, activeInHierarchy_);
    else c.refreshActive(activeInHierarchy_);
    return c;
}

// Ownership passes to the caller, and dropping the result deletes the child. An object that is not
// a direct child gives null and changes nothing.
std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject& child) {
    auto& ch = transform_.children_;
    auto it = std::find(ch.begin(), ch.end(), &child);
    if (it == ch.end()) return nullptr;
    ch.erase(it);
    copyRoom_ = 0;
    reshaped_ = true;
    std::unique_ptr<SceneObject> out(&child);
    child.transform_.parent_ = nullptr;
    child.transform_.touch();
    return out;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    SceneRuntime* e = SceneRuntime::current();
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    std::unique_ptr<SceneObject> self;
    if (SceneObject* p = transform_.parent()) self = p->detachChild(*this);
    else if (e) self = e->scene().detachRoot(*this);
    // Nothing gave up ownership, for example a parentless object with no runtime, so the object
    // stays where it is.
    if (!self) return;
    if (newParent) {
        newParent->addChild(std::move(self), keepWorldPose);
    } else if (e) {
        if (keepWorldPose) {
            transform_.setPosition(worldPos);
            transform_.setRotation(worldRot);
        }
        e->scene().addRoot(std::move(self));
    }
}

SceneObject* SceneObject::root() {
    SceneObject* at = this;
    while (at->transform_.parent()) at = at->transform_.parent();
    return at;
}

std::string SceneObject::path() const {
    if (const SceneObject* p = transform_.parent()) return p->path() + "/" + name_;
    return name_;
}

std::unique_ptr<SceneObject> SceneObject::copyTree(const SceneObject& src, bool parentActive,
                                                   std::vector<Component*>& toRemap) {
    // Linked directly rather than through addChild: the copy is outside the scene, so no hook
    // runs, and its active flags are set here in the same pass.
    std::unique_ptr<SceneObject> copy(new SceneObject(src.name_, src.tag_));
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->activeInHierarchy_ = parentActive && src.activeSelf_;
    copy->keep_ = src.keep_;
    Transform& t = copy->transform_;
    t.localPosition_ = src.transform_.localPosition_;
    t.localRotation_ = src.transform_.localRotation_;
    t.localScale_ = src.transform_.localScale_;
    t.touch();
    copy->components_.reserve(src.components_.size());
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> cc = c->type().clone(*c);
        cc->object_ = copy.get();
        // Listed for later because a reference may point at an object further along this walk that
        // has no copy yet.
        if (cc->type().holdsReferences) toRemap.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
    }
    // With the room reserved, push_back below does not reallocate, so a child already released
    // from its unique_ptr cannot be lost to a failed allocation.
    t.children_.reserve(src.transform_.children_.size());
    for (const SceneObject* child : src.transform_.children_) {
        std::unique_ptr<SceneObject> cc = copyTree(*child, copy->activeInHierarchy_, toRemap);
        cc->transform_.parent_ = copy.get();
        t.children_.push_back(cc.release());
    }
    return copy;
}

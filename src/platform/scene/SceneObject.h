#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Component.h"
#include "scene/Ref.h"
#include "scene/SceneMemory.h"
#include "scene/Transform.h"

using ComponentList = std::vector<std::unique_ptr<Component>, SceneAllocator<std::unique_ptr<Component>>>;

// An object of the scene: a pose, a name, a tag, a layer, an active flag, components and child
// objects (which it owns). A template is a SceneObject tree kept aside and copied.
class SceneObject : public Tracked {
public:
    BD_SCENE_MEMORY
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) {
        name_ = std::move(n);
        reshaped_ = true;
    }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) {
        tag_ = std::move(t);
        reshaped_ = true;
    }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) {
        if (l == layer_) return;
        layer_ = l;
        ++layerChanges_;
    }
    // Counts every change of any object's layer: a count unchanged since it was last read
    // means every layer is still what it was then.
    static uint64_t layerChanges() { return layerChanges_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Active here and in every parent.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    // Kept (with its children) when the scene changes.
    bool keepOnSceneChange() const { return keep_; }
    void setKeepOnSceneChange(bool keep) { keep_ = keep; }
    // In the running scene (not a template, not still being loaded).
    bool live() const { return live_; }
    // Set with Engine::destroy; removed at the end of the frame's updates.
    bool destroyPending() const { return destroyPending_; }

    // Components.
    template <ComponentClass T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <ComponentClass T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <ComponentClass T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && live_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (SceneObject* c : transform_.children()) {
            if (!includeInactive && !c->activeSelf()) continue;
            if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <ComponentClass T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // Walks up from this object's parent.
    template <ComponentClass T>
    T* getComponentInParent() const {
        for (SceneObject* p = const_cast<SceneObject*>(this); p; p = p->transform_.parent())
            if (auto* t = p->getComponent<T>()) return t;
        return nullptr;
    }
    template <ComponentClass T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Adds a component made elsewhere (the loader, a copy); runs awake/onEnable when live.
    Component& attach(std::unique_ptr<Component> c);
    const ComponentList& components() const { return components_; }
    // Room for this many components and children, so a copy of a known object grows its lists once.
    void reserve(size_t components, size_t children) {
        components_.reserve(components);
        transform_.children_.reserve(children);
    }

    // Hierarchy. The child is moved under this object; its world pose stays when asked.
    SceneObject& addChild(std::unique_ptr<SceneObject> child, bool keepWorldPose = false);
    std::unique_ptr<SceneObject> detachChild(SceneObject& child);
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    SceneObject* root();
    std::string path() const;  // "Root/Child/Grandchild"

    // Depth-first visit of this object and every descendant.
    template <class F>
    void visit(F&& f) {
        f(*this);
        for (SceneObject* c : transform_.children()) c->visit(f);
    }

private:
    friend class Engine;
    friend class Scene;
    friend class KeptCopies;
    friend std::unique_ptr<SceneObject> cloneTree(const SceneObject& original);
    // The copy of `src` and its subtree, linked as it is, outside any scene; the copied components
    // whose settings hold references are listed in `toRemap`.
    static std::unique_ptr<SceneObject> copyTree(const SceneObject& src, bool parentActive,
                                                 std::vector<Component*>& toRemap);
    // A copy's: name and tag copied as they are made, not made and then assigned.
    SceneObject(const std::string& name, const std::string& tag);
    template <ComponentClass T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* c : transform_.children()) c->collectInChildren<T>(out, includeInactive);
    }
    // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
    void refreshActive(bool parentActive);
    // Enters or leaves the running scene, running the hooks of the active components.
    void setLive(bool live, bool parentActive);

    static inline uint64_t layerChanges_ = 0;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keep_ = false;
    bool live_ = false;
    bool destroyPending_ = false;
    Transform transform_;
    ComponentList components_;
    // What a copy of this tree takes in one allocation, worked out at the first copy (0: not
    // yet, or this object's own lists changed since). A change further down leaves it short
    // or long: what does not fit in a copy's block comes from the pools, as past any block.
    mutable size_t copyRoom_ = 0;
    // Its name, tag, children or components changed since it was made: a kept copy set again
    // from its template compares names only where this is set, here or above.
    bool reshaped_ = false;
    // The children, in transform_.children_, are owned here: freed with this object.
};

#include "scene/KeptCopies.h"

#include <algorithm>

#include "scene/LoadContext.h"
#include "scene/SceneObject.h"
#include "scene/TypeRegistry.h"

KeptCopies::~KeptCopies() { clear(); }

void KeptCopies::clear() { kept_.clear(); }

KeptCopies::Kept* KeptCopies::find(const SceneObject& original) {
    // Copies of a template that is gone can never be taken again.
    std::erase_if(kept_, [](const Kept& k) { return !k.original; });
    for (Kept& k : kept_)
        if (k.original.get() == &original) return &k;
    return nullptr;
}

size_t KeptCopies::count(const SceneObject& original) const {
    for (const Kept& k : kept_)
        if (k.original.get() == &original) return k.trees.size();
    return 0;
}

void KeptCopies::strip(SceneObject& o) {
    // The order ~SceneObject frees a tree in: the children, then the object's components, then
    // the object itself.
    for (SceneObject* c : o.transform_.children_) strip(*c);
    for (auto& c : o.components_) {
        // Kept to be set again from the template, or freed now.
        if (c->type().reuse) static_cast<Tracked&>(*c).leaveSlot();
        else c.reset();
    }
    static_cast<Tracked&>(o).leaveSlot();
}

void KeptCopies::keep(std::unique_ptr<SceneObject> tree, const SceneObject& original) {
    strip(*tree);
    Kept* k = find(original);
    if (!k) k = &kept_.emplace_back(Kept{Ref<SceneObject>(const_cast<SceneObject*>(&original)), {}});
    k->trees.push_back(std::move(tree));
}

void KeptCopies::renew(SceneObject& o, const SceneObject& src, bool parentActive, bool aligned, std::vector<Component*>& toRemap) {
    // What SceneObject::copyTree makes, in its order: the object, its components, its children.
    static_cast<Tracked&>(o).enterSlot();
    // Where nothing was renamed, added or removed on the way down, the object set again from
    // `src` is the one copied from it, with its name and tag.
    if (!aligned || o.reshaped_) {
        if (o.name_ != src.name_) o.name_ = src.name_;
        if (o.tag_ != src.tag_) o.tag_ = src.tag_;
    }
    const bool childrenAligned = aligned && !o.reshaped_;
    o.reshaped_ = false;
    o.layer_ = src.layer_;
    o.activeSelf_ = src.activeSelf_;
    o.activeInHierarchy_ = parentActive && src.activeSelf_;
    o.keep_ = src.keep_;
    o.live_ = false;
    o.destroyPending_ = false;
    o.copyRoom_ = 0;
    Transform& t = o.transform_;
    t.localPosition_ = src.transform_.localPosition_;
    t.localRotation_ = src.transform_.localRotation_;
    t.localScale_ = src.transform_.localScale_;
    t.touch();
    // Component for component: one of the same type that was kept is set again from the
    // template's, any other is copied afresh (what was kept and is not used is freed: it holds
    // no slot).
    ComponentList& mine = o.components_;
    const ComponentList& theirs = src.components_;
    if (mine.size() > theirs.size()) mine.resize(theirs.size());
    for (size_t i = 0; i < theirs.size(); ++i) {
        const Component& sc = *theirs[i];
        Component* kept = i < mine.size() ? mine[i].get() : nullptr;
        if (kept && kept->type_ == sc.type_ && sc.type().reuse) {
            static_cast<Tracked&>(*kept).enterSlot();
            kept->enabled_ = sc.enabled_;
            kept->awoken_ = false;
            kept->started_ = false;
            kept->enabledSeen_ = false;
            kept->liveIndex_ = -1;
            kept->routines_.clear();
            sc.type().reuse(*kept, sc);
            if (sc.type().holdsReferences) toRemap.push_back(kept);
            continue;
        }
        std::unique_ptr<Component> cc = sc.type().clone(sc);
        cc->object_ = &o;
        if (cc->type().holdsReferences) toRemap.push_back(cc.get());
        if (i < mine.size()) mine[i] = std::move(cc);
        else mine.push_back(std::move(cc));
    }
    // Child for child by position: each is set again from the template's child in its place
    // whatever it was, the ones the last use destroyed are copied again, any it added go.
    ChildList& kids = t.children_;
    const ChildList& srcKids = src.transform_.children_;
    while (kids.size() > srcKids.size()) {
        delete kids.back();  // stripped: nothing of it is in play, it holds no slot
        kids.pop_back();
    }
    for (size_t i = 0; i < srcKids.size(); ++i) {
        if (i < kids.size()) {
            renew(*kids[i], *srcKids[i], o.activeInHierarchy_, childrenAligned, toRemap);
            continue;
        }
        std::unique_ptr<SceneObject> cc = SceneObject::copyTree(*srcKids[i], o.activeInHierarchy_, toRemap);
        cc->transform_.parent_ = &o;
        kids.push_back(cc.release());
    }
}

size_t KeptCopies::roomForComponents(const SceneObject& o) {
    size_t n = 0;
    for (const auto& c : o.components_)
        if (!c->type().reuse) n += SceneMemory::batchRoom(c->type().size);
    for (const SceneObject* c : o.transform_.children_) n += roomForComponents(*c);
    return n;
}

std::unique_ptr<SceneObject> KeptCopies::take(const SceneObject& original) {
    Kept* k = find(original);
    if (!k || k->trees.empty()) return nullptr;
    std::unique_ptr<SceneObject> tree = std::move(k->trees.back());
    k->trees.pop_back();
    if (!k->componentRoom) k->componentRoom = roomForComponents(original);
    std::vector<Component*> toRemap;
    {
        // The components copied afresh in one allocation, as a fresh copy's are (the pools' way
        // is several times dearer, both to take and to give back).
        SceneMemory::Batch batch(k->componentRoom);
        renew(*tree, original, true, true, toRemap);
    }
    const CloneMap map{&original, tree.get()};
    for (Component* c : toRemap)
        for (const auto& f : c->type().fields)
            if (f.remap) f.remap(*c, map);
    return tree;
}

/*
 * Looks up component records by name or by dynamic type, runs their named operations, and maps an
 * object or component of a copied tree to its twin in the copy. The mapping stores no pairs: it
 * goes by position, so it holds only while both trees keep their children and components in the
 * same order.
 */
#include "scene/TypeRegistry.h"

#include <algorithm>

const ComponentType::Field* ComponentType::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

bool ComponentType::call(Component& c, std::string_view op) const {
    auto it = operations.find(std::string(op));
    if (it == operations.end()) return false;
    it->second(c);
    return true;
}

const ComponentType& ComponentType::of(const Component& c) {
    const ComponentType* t = TypeRegistry::instance().find(typeid(c));
    if (!t) throw std::logic_error(std::string("component type not registered: ") + typeid(c).name());
    return *t;
}

TypeRegistry& TypeRegistry::instance() {
    // Built at the first call, so types can be registered during static initialization in whatever
    // order that runs.
    static TypeRegistry r;
    return r;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second.get();
}

namespace {
// Climbs from o to the copied root, then steps down the copy by the same child indexes on the way
// back. For the root's child 2's child 0, it returns child 0 of child 2 of the copy. Reaching a
// parentless object first means o is outside the copied tree: null.
SceneObject* counterpart(const SceneObject& o, const CloneMap& map) {
    if (&o == map.original) return map.copy;
    const SceneObject* parent = o.transform().parent();
    if (!parent) return nullptr;
    SceneObject* parentCopy = counterpart(*parent, map);
    if (!parentCopy) return nullptr;
    const auto& siblings = parent->transform().children();
    const size_t i = static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &o) - siblings.begin());
    return i < parentCopy->transform().childCount() ? parentCopy->transform().child(i) : nullptr;
}
}  // namespace

Tracked* CloneMap::find(const Tracked* original) const {
    if (!original || !this->original) return nullptr;
    if (const auto* o = dynamic_cast<const SceneObject*>(original)) return counterpart(*o, *this);
    const auto* c = dynamic_cast<const Component*>(original);
    // An unattached component has no object to locate it by.
    if (!c || !c->attached()) return nullptr;
    SceneObject* objectCopy = counterpart(c->object(), *this);
    if (!objectCopy) return nullptr;
    const auto& mine = c->object().components();
    const size_t i = static_cast<size_t>(std::find_if(mine.begin(), mine.end(), [&](const auto& p) { return p.get() == c; }) - mine.begin());
    return i < objectCopy->components().size() ? objectCopy->components()[i].get() : nullptr;
}

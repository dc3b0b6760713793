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

Tracked* CloneMap::find(const Tracked* original) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                               [](const auto& p, const Tracked* o) { return p.first < o; });
    return (it != pairs.end() && it->first == original) ? it->second : nullptr;
}

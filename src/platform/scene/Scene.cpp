/*
 * Owns the trees of root objects: takes them in, hands ownership back, and searches or counts by
 * walking down from each root.
 */
#include "scene/Scene.h"

#include <algorithm>

#include "scene/SceneObject.h"

SceneObject& Scene::addRoot(std::unique_ptr<SceneObject> obj) {
    SceneObject& o = *obj;
    roots_.push_back(std::move(obj));
    // A tree that was detached from the scene keeps its live flag, so adding it again only
    // refreshes its active state.
    if (!o.live()) o.setLive(true, true);
    else o.refreshActive(true);
    return o;
}

std::unique_ptr<SceneObject> Scene::detachRoot(SceneObject& obj) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &obj; });
    if (it == roots_.end()) return nullptr;
    auto out = std::move(*it);
    roots_.erase(it);
    return out;
}

SceneObject* Scene::find(const std::string& path) const {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r.get();
        // A miss goes on to the next root, since several may share a name.
        if (SceneObject* o = r->transform().find(std::string_view(path).substr(slash + 1))) return o;
    }
    return nullptr;
}

size_t Scene::objectCount() const {
    size_t n = 0;
    for (const auto& r : roots_) r->visit([&](SceneObject&) { ++n; });
    return n;
}

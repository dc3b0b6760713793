#pragma once
#include <memory>
#include <string>
#include <vector>

class SceneObject;

// The objects of the running scene: their roots, owned here.
class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

    SceneObject& addRoot(std::unique_ptr<SceneObject> obj);
    std::unique_ptr<SceneObject> detachRoot(SceneObject& obj);
    // A root by name, or a descendant by "Root/Child" path.
    SceneObject* find(const std::string& path) const;
    size_t objectCount() const;

private:
    friend class Engine;
    std::string name_;
    int buildIndex_ = -1;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

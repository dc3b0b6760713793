#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class SceneObject;
class Tracked;

// A content file that does not load: the message names the file, the object path and the
// field.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the scene loader is while it reads one file. Field readers use it to report errors
// and to resolve references once every object of the file exists.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Throws LoadError: "FILE: object PATH: field NAME: WHY".
    [[noreturn]] virtual void fail(std::string_view why) const = 0;
    // Runs after the whole file is read (references to objects later in the file).
    virtual void defer(std::function<void()> resolve) = 0;
    // An object of this file by path ("Root/Child"); fails with a message when absent.
    virtual SceneObject& objectAt(std::string_view path) const = 0;
    // A template by content path ("templates/block1.json"), loaded once and kept.
    virtual SceneObject& templateAt(std::string_view path) const = 0;
};

// Maps the objects and components of a copied tree to their copies, so references inside a
// copied tree point into the copy. The copy has the original's shape: a part is found by its
// place (child and component indexes) from the root, so nothing is listed while copying.
struct CloneMap {
    const SceneObject* original = nullptr;  // the root that was copied
    SceneObject* copy = nullptr;            // its copy
    // The copy of an object or component of the original tree; null for anything outside it.
    Tracked* find(const Tracked* original) const;
};

#pragma once
#include <memory>
#include <vector>

#include "scene/Ref.h"

class SceneObject;
class Component;

// Copies of templates kept aside when they leave the scene, to be made into new copies of the
// same template again: the street lays a block and drops one several times a minute, and most of
// a copy's cost is making and freeing its objects, their names and lists.
//
// A kept copy carries nothing of its last use. When it leaves, its objects and components give
// their handle slots back in the order a destroyed tree frees them, and the components whose type
// cannot be set again (no `reuse`, see Component) are destroyed; when it is taken, every object
// is set again from the template (name, tag, layer, flags, pose) and takes a new slot, and each
// component is set again from the template's by its type's `reuse` or copied afresh, in the order
// a fresh copy makes them. Objects the last use destroyed are copied again, objects it added are
// dropped. So a taken copy is a fresh copy in everything but the memory it sits in: the same
// components, the same settings and working fields, the same handle slots, and every Ref to its
// last use reads as gone.
class KeptCopies {
public:
    KeptCopies() = default;
    KeptCopies(const KeptCopies&) = delete;
    KeptCopies& operator=(const KeptCopies&) = delete;
    ~KeptCopies();

    // Keeps `tree` (already out of the scene, its hooks run) as a copy of `original`; what
    // cannot be set again is destroyed now, as it would be were the tree freed.
    void keep(std::unique_ptr<SceneObject> tree, const SceneObject& original);
    // A copy of `original` made from a kept one, outside any scene, its references pointed into
    // itself; null when none is kept.
    std::unique_ptr<SceneObject> take(const SceneObject& original);
    // Frees every kept copy (a scene change, the engine's end).
    void clear();
    size_t count(const SceneObject& original) const;

private:
    struct Kept {
        Ref<SceneObject> original;
        std::vector<std::unique_ptr<SceneObject>> trees;
        size_t componentRoom = 0;  // what the original's components take in a batch
    };
    static size_t roomForComponents(const SceneObject& o);
    Kept* find(const SceneObject& original);
    static void strip(SceneObject& o);
    // `aligned`: nothing above `o` had its children changed, so `o` was copied from `src`.
    static void renew(SceneObject& o, const SceneObject& src, bool parentActive, bool aligned, std::vector<Component*>& toRemap);
    std::vector<Kept> kept_;
};

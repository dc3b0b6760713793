#pragma once
#include <memory>
#include <string>
#include <vector>

#include "render/ActiveList.h"
#include "scene/Component.h"
#include "scene/Math.h"

class Material;

// Draws one mesh at its object's pose with a material: a primitive by name, or a mesh the
// content tools made by its path ("meshes/NAME.json", see MeshFile). Renderers that name the
// same material share it: changing the material changes all of them.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";             // "box", "sphere", "cylinder", "capsule", "cone", "plane" or a path
    std::shared_ptr<Material> material;   // null: the default white lit material
    Vec4 color{1.0f};                     // this renderer's own tint, times the material colour
    bool castShadows = true;              // drawn into the sun's shadow map (levels that have one; opaque lit materials only)

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);
    // Kept with its block for a later copy: every field as a copy of `original` has it.
    void reuse(const MeshRenderer& original);

    // The material shared with every renderer that uses it (made on first use when unset).
    Material& sharedMaterial();
    // A copy of the shared material for this renderer alone, made on first call; later changes
    // to it show on this renderer only.
    Material& ownMaterial();

    void onEnable() override;
    void onDisable() override;
    ~MeshRenderer() override;

    static const std::vector<MeshRenderer*>& active() { return list_.items(); }
    // The material used when a renderer has none.
    static const std::shared_ptr<Material>& defaultMaterial();

private:
    int slot_ = -1;
    bool ownsMaterial_ = false;
    static inline ActiveList<MeshRenderer> list_;
};

/*
 * Keeps enabled renderers in a shared list and manages who owns each one's material. A renderer
 * shares its material until ownMaterial makes a private copy, and copying or reusing such a
 * renderer copies that material again.
 */
#include "render/MeshRenderer.h"

#include "render/Material.h"

// slot_ is not copied: the new renderer is not in the list until its own onEnable.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material(other.material), color(other.color), castShadows(other.castShadows) {
    // A copy of a renderer with its own material gets its own copy too.
    if (other.ownsMaterial_ && other.material) {
        material = std::make_shared<Material>(*other.material);
        ownsMaterial_ = true;
    }
}

void MeshRenderer::reuse(const MeshRenderer& original) {
    onDisable();  // as the destructor would (it has been disabled already)
    if (mesh != original.mesh) mesh = original.mesh;
    if (material != original.material) material = original.material;
    // Cleared first, since the material just taken over belongs to others unless the original
    // owned its own.
    ownsMaterial_ = false;
    if (original.ownsMaterial_ && original.material) {
        material = std::make_shared<Material>(*original.material);
        ownsMaterial_ = true;
    }
    color = original.color;
    castShadows = original.castShadows;
}

MeshRenderer::~MeshRenderer() { onDisable(); }

const std::shared_ptr<Material>& MeshRenderer::defaultMaterial() {
    static const auto m = std::make_shared<Material>();
    return m;
}

Material& MeshRenderer::sharedMaterial() {
    // The default is one object for all, so changes made through this reference show on other
    // renderers using it.
    if (!material) material = defaultMaterial();
    return *material;
}

Material& MeshRenderer::ownMaterial() {
    if (!ownsMaterial_) {
        material = std::make_shared<Material>(sharedMaterial());
        ownsMaterial_ = true;
    }
    return *material;
}

void MeshRenderer::onEnable() { list_.add(this, slot_); }
void MeshRenderer::onDisable() {
    list_.remove(slot_, [](MeshRenderer& r) -> int& { return r.slot_; });
}

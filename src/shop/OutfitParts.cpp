/*
 * Treats item numbers as 1-based: part() turns them into list indexes, and both visibility loops
 * go through it, so an empty entry met midway throws with the earlier models already switched.
 */
#include "shop/OutfitParts.h"

#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "scene/SceneObject.h"

namespace outfit {

SceneObject& part(const std::vector<Ref<SceneObject>>& models, int n) {
    // Checked before the cast, since n = 0 would otherwise become a huge unsigned index.
    if (n < 1 || n > static_cast<int>(models.size())) throw MissingReference();
    return *models[static_cast<size_t>(n - 1)];
}

void showOnly(const std::vector<Ref<SceneObject>>& models, int n) {
    for (int i = 1; i <= static_cast<int>(models.size()); ++i) part(models, i).setActive(i == n);
}

void setAll(const std::vector<Ref<SceneObject>>& models, bool shown) {
    for (int i = 1; i <= static_cast<int>(models.size()); ++i) part(models, i).setActive(shown);
}

void dress(SceneObject& model, const std::shared_ptr<Texture>& texture) {
    MeshRenderer* r = model.getComponentInChildren<MeshRenderer>(true);
    if (!r) throw MissingReference();
    r->sharedMaterial().mainTexture = texture;
}

}  // namespace outfit

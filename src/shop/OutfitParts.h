#pragma once
#include <memory>
#include <vector>

#include "scene/Ref.h"

class SceneObject;
class Texture;

// Helpers shared by the shop and the outfit on the hero: both switch numbered cap and sword
// models and put a costume texture on a model's clothing.
namespace outfit {

// The model of item n (1-based) of a list of cap or sword models. A list shorter than n, or an
// empty entry, is a missing reference (the frame loop logs it), as an unset object would be.
SceneObject& part(const std::vector<Ref<SceneObject>>& models, int n);

// Shows model n and hides the others; any n outside 1 .. size hides them all.
void showOnly(const std::vector<Ref<SceneObject>>& models, int n);

// Shows or hides every model of the list.
void setAll(const std::vector<Ref<SceneObject>>& models, bool shown);

// Puts `texture` on the material of the model's renderer: the renderer on the object itself or,
// for a model built of parts, the first one below it. The clothing parts share that material,
// so the whole costume changes with it.
void dress(SceneObject& model, const std::shared_ptr<Texture>& texture);

}  // namespace outfit

/*
 * Filters by the tags "Item" and "coin", then plays the default clip; a tagged object without an
 * Animation throws MissingReference.
 */
#include "world/CoinRotation.h"

#include "anim/Animation.h"
#include "physics/Collider.h"
#include "scene/SceneObject.h"

void CoinRotation::onTriggerEnter(Collider& other) {
    SceneObject& entering = other.object();
    if (!entering.compareTag("Item") && !entering.compareTag("coin")) return;
    Animation* player = entering.getComponent<Animation>();
    if (!player) throw MissingReference();
    player->play();
}

/*
 * Ignores colliders not tagged "Player"; a missing animation player on obj throws
 * MissingReference.
 */
#include "world/BollAnim.h"

#include "anim/Animation.h"
#include "physics/Collider.h"

void BollAnim::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    Animation* player = obj->getComponent<Animation>();
    if (!player) throw MissingReference();
    player->play("bochki");
}

/*
 * Fades and restores the hero's renderer colours in step with the controller's coldr flag.
 * lateUpdate turns the flag's changes into one begin, which records the colours, and one finish,
 * which puts them back.
 */
#include "runner/GraceBlink.h"

#include <cmath>

#include "render/GroundShadow.h"
#include "render/MeshRenderer.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"

// Even thirds are faded: 0.2 s gives 0, faded; 0.5 s gives 1, his own colours.
bool GraceBlink::fadedAt(float seconds) { return static_cast<int>(std::floor(seconds * 3.0f)) % 2 == 0; }

void GraceBlink::lateUpdate() {
    const Controller* hero = hero_.of(object());
    const bool grace = hero && hero->coldr;
    if (grace && !blinking_) begin();
    if (!grace) {
        if (blinking_) finish();
        return;
    }
    const float tint = fadedAt(hero->tc) ? faded : 1.0f;
    for (const Tinted& t : tinted_)
        if (MeshRenderer* r = t.renderer.get()) {
            // Scaled from the recorded colour, since scaling the current one would darken him
            // further every frame; alpha is left alone.
            r->color.x = t.own.x * tint;
            r->color.y = t.own.y * tint;
            r->color.z = t.own.z * tint;
        }
}

void GraceBlink::onDisable() {
    // Clears blinking_ too, so enabling him again mid-grace records his own colours, not faded
    // ones.
    if (blinking_) finish();
}

void GraceBlink::begin() {
    tinted_.clear();
    // Every part, worn or not yet shown (the gear comes and goes during the grace); the patch of
    // shade under him stays shade.
    for (MeshRenderer* r : object().getComponentsInChildren<MeshRenderer>(true))
        if (!r->object().getComponent<GroundShadow>()) tinted_.push_back({r, Vec3(r->color)});
    blinking_ = true;
}

void GraceBlink::finish() {
    for (const Tinted& t : tinted_)
        if (MeshRenderer* r = t.renderer.get()) {
            r->color.x = t.own.x;
            r->color.y = t.own.y;
            r->color.z = t.own.z;
        }
    tinted_.clear();
    blinking_ = false;
}

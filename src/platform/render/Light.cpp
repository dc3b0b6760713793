/*
 * A copied light starts with slot_ at -1 and joins the shared list only through its own onEnable.
 */
#include "render/Light.h"

Light::Light(const Light& other) : Component(other), kind(other.kind), color(other.color), intensity(other.intensity), range(other.range) {}
Light::~Light() { onDisable(); }
void Light::onEnable() { list_.add(this, slot_); }
void Light::onDisable() {
    list_.remove(slot_, [](Light& l) -> int& { return l.slot_; });
}

/*
 * Finds an object's canvas by walking up its parents, and keeps the live list: enabling appends,
 * while disabling and destruction erase.
 */
#include "ui/Canvas.h"

#include "input/Input.h"
#include "scene/SceneObject.h"
#include "ui/UiLayout.h"

float Canvas::scale() const { return ui::canvasScale(Input::screenSize(), referenceResolution, match, minUnits); }

const Canvas* Canvas::of(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->transform().parent())
        if (const Canvas* c = o->getComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::onEnable() { live_.push_back(this); }

void Canvas::onDisable() { std::erase(live_, this); }

// Erases nothing when onDisable has already taken the canvas out.
Canvas::~Canvas() { std::erase(live_, this); }

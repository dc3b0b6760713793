#include "ui/UiRect.h"

#include "input/Input.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/UiLayout.h"

namespace {
LayoutBox boxOf(const SceneObject& obj, Vec2 canvasSize) {
    if (obj.getComponent<Canvas>()) return LayoutBox{Vec2(0.0f), canvasSize};
    const SceneObject* parent = obj.transform().parent();
    const LayoutBox outer = parent ? boxOf(*parent, canvasSize) : LayoutBox{Vec2(0.0f), canvasSize};
    if (const UiRect* r = obj.getComponent<UiRect>()) return r->box(outer, canvasSize);
    return outer;
}
}  // namespace

LayoutBox UiRect::box(const LayoutBox& parent, Vec2 canvasUnits) const {
    LayoutBox b = landscape && isLandscape(canvasUnits)
                      ? ui::layout(parent, landscapeAnchorMin, landscapeAnchorMax, landscapePivot, landscapePosition, landscapeSize)
                      : ui::layout(parent, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta);
    // A right-to-left language reads the panels from the right: each rectangle takes the
    // mirror place in its parent (the coin counter, the back buttons move across).
    if (Lang::rightToLeft()) b = ui::mirrored(b, parent);
    return b;
}

Rect UiRect::screenRect() const { return rectOf(object()); }

Rect UiRect::rectOf(const SceneObject& obj) {
    const Vec2 screen = Input::screenSize();
    const Canvas* canvas = Canvas::of(obj);
    const float scale = canvas ? canvas->scale() : 1.0f;
    // Layout needs canvas units: 1080 pixels at scale 2 are 540 units.
    return ui::toScreen(boxOf(obj, screen / scale), scale, screen.y);
}

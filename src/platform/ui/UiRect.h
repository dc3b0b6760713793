#pragma once
#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"
#include "ui/UiLayout.h"

class SceneObject;

// The layout rectangle of a UI object inside its parent's rectangle (the Canvas covers the
// screen). Canvas units, y up: anchors and pivot are fractions of the parent / of this rect
// with (0, 0) at the bottom-left.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f};         // parent fraction of this rect's lower-left anchor
    Vec2 anchorMax{0.5f};         // parent fraction of the upper-right anchor (= anchorMin: a fixed-size rect)
    Vec2 pivot{0.5f};             // this rect's fraction that sits at the anchor point
    Vec2 anchoredPosition{0.0f};  // pivot offset from the anchor point, canvas units
    Vec2 sizeDelta{100.0f};       // size added to the anchors' span, canvas units
    // A second place for a landscape canvas (see isLandscape), when `landscape` is set: the same
    // five values, used there instead of the ones above.
    bool landscape = false;
    Vec2 landscapeAnchorMin{0.5f};
    Vec2 landscapeAnchorMax{0.5f};
    Vec2 landscapePivot{0.5f};
    Vec2 landscapePosition{0.0f};
    Vec2 landscapeSize{100.0f};

    // This rect's box inside its parent's, on a canvas of that many units.
    LayoutBox box(const LayoutBox& parent, Vec2 canvasUnits) const;
    // A canvas a fifth wider than tall or more: room beside a centred view for what a portrait
    // layout stacks under it.
    static bool isLandscape(Vec2 canvasUnits) { return canvasUnits.x >= 1.2f * canvasUnits.y; }
    // In pixels from the top-left of the screen.
    Rect screenRect() const;
    // The screen rectangle of any object: its UiRect's, or (without one) its parent's.
    static Rect rectOf(const SceneObject& obj);
};

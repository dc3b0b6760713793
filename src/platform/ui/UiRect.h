#pragma once
#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"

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

    // In pixels from the top-left of the screen.
    Rect screenRect() const;
    // The screen rectangle of any object: its UiRect's, or (without one) its parent's.
    static Rect rectOf(const SceneObject& obj);
};

#pragma once
#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"

class UiPainter;

// A horizontal slider over its object's rectangle: a track, the filled part up to the value and
// a round handle. A touch that begins on it drags the value from left (minValue) to right; in a
// right-to-left language the slider reads from the right, as its label does: it fills from the
// right end and a drag to the left raises the value.
class Slider : public Component {
public:
    float value = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;           // values snap to integers
    bool interactable = true;
    Vec4 backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};
    Vec4 fillColor{0.95f, 0.75f, 0.2f, 1.0f};
    Vec4 handleColor{1.0f};

    // Sets the value clamped to [minValue, maxValue] (and snapped with wholeNumbers).
    void setValue(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // The value under screen x for a slider drawn in r.
    void dragTo(float screenX, const Rect& r);
    // A focused slider's Left or Right key: a tenth of the range (at least one whole number)
    // towards where the arrow points, so Left lowers it in English and raises it in Arabic.
    void nudge(bool towardsRight);
    // Where a touch takes the slider drawn in r: r and the handle's outer half at either end,
    // which lies beyond r when the value is at its minimum or maximum.
    static Rect touchRect(const Rect& r) { return Rect{r.x - r.height * 0.5f, r.y, r.width + r.height, r.height}; }
    void paint(UiPainter& p, const Rect& r) const;
};

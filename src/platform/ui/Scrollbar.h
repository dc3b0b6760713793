#pragma once
#include "scene/Component.h"
#include "scene/GuiPainter.h"
#include "scene/Math.h"

class UiPainter;

// A horizontal scroll bar: a track and a handle whose width is `size` of the track, placed by
// `value` (0 at the left end, 1 at the right). Also serves as a progress bar (value 0, size =
// progress). A touch that begins on it drags the handle. In a right-to-left language the bar
// reads from the right: value 0 at the right end, a progress bar filling leftwards.
class Scrollbar : public Component {
public:
    float value = 0.0f;  // 0 to 1
    float size = 0.2f;   // handle size, 0 to 1 of the track
    bool interactable = true;
    Vec4 backgroundColor{0.2f, 0.2f, 0.2f, 0.8f};
    Vec4 handleColor{0.95f, 0.75f, 0.2f, 1.0f};

    // The handle's rectangle for a bar drawn in r (value and size clamped to [0, 1]).
    Rect handleRect(const Rect& r) const;
    // Centres the handle under screen x, as far as the track allows.
    void dragTo(float screenX, const Rect& r);
    void paint(UiPainter& p, const Rect& r) const;
};

#pragma once
#include <vector>

#include "scene/Component.h"
#include "scene/Math.h"

class SceneObject;

// The root of a screen-space UI tree: it covers the whole window, and its children's UiRects
// lay out inside it. Only UI under an active Canvas is drawn and touched.
class Canvas : public Component {
public:
    Vec2 referenceResolution{540.0f, 960.0f};  // canvas units the layout was made for; [0, 0]: 1 unit = 1 pixel
    float match = 0.5f;                        // 0 scales with the width, 1 with the height, between: both
    int sortOrder = 0;                         // canvases draw in rising order, later ones on top
    // The least canvas units the window must hold each way ([0, 0]: no floor). Where the window
    // is too flat or too narrow for them at the matched scale, the scale drops until they fit,
    // so a layout made for these units is never cut off at an edge.
    Vec2 minUnits{0.0f};

    // Pixels per canvas unit for the current screen size.
    float scale() const;
    // The nearest Canvas on this object or above it; null when there is none.
    static const Canvas* of(const SceneObject& obj);
    // The canvases that are live now (enabled, on active objects), in the order they came up;
    // the UI pass starts from these instead of searching the whole scene every frame.
    static const std::vector<const Canvas*>& live() { return live_; }

    Canvas() = default;
    Canvas(const Canvas& other) = default;
    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;

private:
    static inline std::vector<const Canvas*> live_;
};

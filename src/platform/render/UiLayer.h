#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "render/RenderTarget.h"

struct ImDrawData;
class ScreenPass;

// The UI over the 3D picture, kept as a picture of its own while it stays the same. A menu's
// panels cover the screen two or three times over with blended pictures and text, and a
// software rasteriser shades each of those fragments at every frame although the panels rarely
// change; the 3D picture behind them changes at every frame. Once a frame's UI is the same as
// the last one's (the same vertices, commands and textures), it is drawn once more into a
// transparent layer, and the frames after it only lay that layer over the 3D picture (a blended
// copy, which a software rasteriser does by its fast path) until the UI changes again. A UI that
// changes often, or covers less than the screen once (the run's counters), is drawn straight
// into the window as before, and the layer is dropped.
//
// The layer holds the UI premultiplied by its coverage, which is what ImGui's blending leaves in
// a target cleared to transparent black; laid over with (one, one minus source alpha) it gives
// what drawing straight into the window gives, within the rounding of 8-bit channels.
class UiLayer {
public:
    // Draws the frame's UI (ImGui's draw data, made for a `width` x `height` drawable) into the
    // bound window framebuffer, by the layer when the UI has not changed since the last frame.
    void draw(ImDrawData& data, int width, int height, ScreenPass& screen);
    // Drops the GL objects (call with the context current, before it goes).
    void clear();
    // Whether the last frame's UI came from the layer (for tests and benchmarks).
    bool lastFromLayer() const { return fromLayer_; }

    // The least coverage (times the screen) that the layer is used for.
    static constexpr float kLayerCoverage = 1.0f;
    // How many times over the UI's triangles cover a `width` x `height` screen.
    static float coverage(const ImDrawData& data, int width, int height);

private:
    // The frame's draw data as bytes, compared with the last frame's.
    bool sameAsLast(const ImDrawData& data, int width, int height);

    std::vector<uint8_t> last_, now_;
    std::unique_ptr<RenderTarget> layer_;
    bool layerHolds_ = false;  // the layer holds the UI that last_ describes
    bool fromLayer_ = false;
};

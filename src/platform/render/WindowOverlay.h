#pragma once
#include "scene/Math.h"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

// What the window draws over the finished 3D frame in its Dear ImGui pass, and the font atlas
// that pass writes with. The engine's UI puts one in place when its types are registered, so
// the renderer knows nothing of canvases or controls; without one the window shows the 3D
// frame under ImGui's own font.
class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;

    // As the window starts to open (fonts can be made meanwhile on another thread).
    virtual void startFonts() = 0;
    // The atlas for the window's ImGui context, ready; null for ImGui's own font.
    virtual ImFontAtlas* fonts() = 0;
    virtual ImFont* defaultFont() = 0;
    // After the window's ImGui context is gone.
    virtual void releaseFonts() = 0;
    // One frame, between ImGui's NewFrame and Render, into `drawList`, in pixels from the
    // top-left of a window of `screenSize` pixels.
    virtual void draw(ImDrawList* drawList, Vec2 screenSize) = 0;

    static void install(WindowOverlay* overlay) { installed_ = overlay; }
    static WindowOverlay* installed() { return installed_; }

private:
    static inline WindowOverlay* installed_ = nullptr;
};

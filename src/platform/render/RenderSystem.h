#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineSystem.h"
#include "render/FrameTargets.h"
#include "render/RenderStats.h"
#include "render/ScenePass.h"
#include "render/ScreenPass.h"
#include "render/ScreenshotKey.h"
#include "render/UiLayer.h"
#include "scene/Math.h"

struct SDL_Window;
struct AppOptions;
class WindowOverlay;

// Debug views of the 3D pass. Overdraw: every shaded fragment adds the same grey, so the
// brightest pixels are the ones shaded most often; the counts are kept for benchmarks.
enum class DebugView { None, Overdraw };

// The window, its GL 3.3 context and the frame: the 3D pass (ScenePass), drawn at the quality
// level's scale and multisampling (or edge-smoothing pass) into an off-screen target and put
// into the window by the screen pass (FrameTargets); then Dear ImGui with the canvas and the
// onGui pass, then the swap. A copy of the finished frame is kept, when asked, so a screenshot
// reads exactly what was shown.
class RenderSystem : public EngineSystem {
public:
    // Opens the window "Bazaar Dash" (540 x 960, resizable, high-DPI aware, vsync) and its GL
    // context. Null with a message when there is no display or no GL 3.3.
    static std::unique_ptr<RenderSystem> open(std::string& error, int width = 540, int height = 960);
    ~RenderSystem() override;

    void draw() override;
    void processEnding() override { leaveToProcessEnd_ = true; }
    bool writeScreenshot(const std::filesystem::path& file, std::string& error) override;

    // Whether each finished frame is copied aside for readPixels and screenshots (on from the
    // start; the game turns it off unless a screenshot is asked for, since the copy costs a
    // window-sized pass a frame).
    void keepFrames(bool on);
    bool keepsFrames() const { return keepFrames_; }
    // The last drawn frame, RGBA rows from the top, drawable size. Empty before the first frame
    // and when frames are not kept.
    std::vector<uint8_t> readPixels(int& width, int& height) const;
    // Benchmarks: a frame that only clears and swaps.
    void drawClearOnly();

    SDL_Window* window() const { return window_; }
    // Window size in screen coordinates and drawable size in pixels.
    Vec2 windowSize() const;
    Vec2 drawableSize() const;
    void setVsync(bool on);
    void setEdgeSmoothing(EdgeSmoothing how);
    EdgeSmoothing edgeSmoothing() const { return smoothing_; }
    void toggleFullscreen();
    const RenderStats& stats() const { return scenePass_.stats(); }
    // Whether the last frame's UI was laid over from its kept layer (see UiLayer).
    bool uiFromLayer() const { return uiLayer_.lastFromLayer(); }
    // `step` is the grey one fragment adds: 1/255 counts exactly, a larger one is easier to see.
    // The game starts in the overdraw view with BD_DEBUG_VIEW=overdraw.
    void setDebugView(DebugView view, float step = 1.0f / 16.0f);
    DebugView debugView() const { return debugView_; }
    // Of the last frame drawn in the overdraw view at a level without multisampling.
    const OverdrawStats& overdraw() const { return overdraw_; }
    int64_t framesDrawn() const { return framesDrawn_; }
    // Where F12 writes its screenshots (off while empty).
    void setScreenshotFolder(const std::filesystem::path& folder) { shotKey_.setFolder(folder); }

private:
    RenderSystem() = default;
    bool init(std::string& error, int width, int height);
    void onEvent(const union SDL_Event& e);
    void drawUi(int width, int height);
    void uploadFontAtlas();

    SDL_Window* window_ = nullptr;
    int windowedWidth_ = 0, windowedHeight_ = 0;  // the window's size before fullscreen took it
    void* context_ = nullptr;
    bool imgui_ = false;
    WindowOverlay* overlay_ = nullptr;  // the UI drawn over the frame, taken as the window opens
    unsigned fontTexture_ = 0;
    int listener_ = 0;
    bool frameReady_ = false;
    int64_t framesDrawn_ = 0;
    DebugView debugView_ = DebugView::None;
    float overdrawStep_ = 1.0f / 16.0f;
    OverdrawStats overdraw_;
    ScreenshotKey shotKey_;

    ScenePass scenePass_;
    ScreenPass screenPass_;
    UiLayer uiLayer_;
    FrameTargets targets_;
    EdgeSmoothing smoothing_ = EdgeSmoothing::Multisample;
    bool keepFrames_ = true;
    bool leaveToProcessEnd_ = false;  // the process ends with this system
};

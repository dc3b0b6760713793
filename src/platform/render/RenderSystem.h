#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/EngineSystem.h"
#include "render/DrawList.h"
#include "render/GpuResources.h"
#include "render/QualitySettings.h"
#include "render/RenderTarget.h"
#include "render/ScreenPass.h"
#include "render/ScreenshotKey.h"
#include "render/Shaders.h"
#include "scene/Math.h"

struct SDL_Window;
struct AppOptions;

// Counts of the last drawn frame.
struct RenderStats {
    int renderers = 0;   // mesh renderers drawn (in view and within the draw distance)
    int drawCalls = 0;   // instanced draws (see DrawBatch)
    int triangles = 0;   // submitted by those draws, back faces included
    int lights = 0;      // lights used
};

// What the debug view counts: fragments shaded by the 3D pass (those that pass the depth test in
// the pass's own order), over the pixels of its target.
struct OverdrawStats {
    int pixels = 0;           // of the 3D pass's target
    int64_t fragments = 0;    // shaded, summed over the pixels (counts stop at 255 a pixel)
    int covered = 0;          // pixels shaded at least once
    int twoOrMore = 0;        // pixels shaded more than once
    int maxPerPixel = 0;
    double perPixel() const { return pixels ? static_cast<double>(fragments) / pixels : 0.0; }
    double perCovered() const { return covered ? static_cast<double>(fragments) / covered : 0.0; }
};

// How the levels with antiAliasing smooth the 3D picture's edges: by multisampling, or by one
// edge-smoothing pass over the finished picture (ScreenPass). The pass is the choice on a
// software rasteriser (llvmpipe, softpipe), where every sample is shaded on the CPU and four
// samples cost about four times one; multisampling everywhere else.
enum class EdgeSmoothing { Multisample, Pass };

// Debug views of the 3D pass. Overdraw: every shaded fragment adds the same grey, so the
// brightest pixels are the ones shaded most often; the counts are kept for benchmarks.
enum class DebugView { None, Overdraw };

// The window, its GL 3.3 context and the frame: the 3D pass (mesh renderers batched by mesh and
// material, drawn instanced, lit by directional and point lights, fogged towards the far plane),
// then Dear ImGui with the canvas and the onGui pass, then the swap. The 3D pass renders at the
// quality level's scale and multisampling (or edge-smoothing pass) into an off-screen target,
// straight into the window at full scale without either; a copy of the finished frame is kept, when asked, so a screenshot
// reads exactly what was shown.
class RenderSystem : public EngineSystem {
public:
    // Opens the window "Bazaar Dash" (540 x 960, resizable, high-DPI aware, vsync) and its GL
    // context. Null with a message when there is no display or no GL 3.3.
    static std::unique_ptr<RenderSystem> open(std::string& error, int width = 540, int height = 960);
    ~RenderSystem() override;

    void draw() override;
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
    const RenderStats& stats() const { return stats_; }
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
    void ensureTargets(int width, int height);
    void drawScene(int width, int height);
    void drawUi();
    void countOverdraw(int width, int height);
    void uploadFontAtlas();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool imgui_ = false;
    unsigned fontTexture_ = 0;
    int listener_ = 0;
    bool frameReady_ = false;
    int64_t framesDrawn_ = 0;
    RenderStats stats_;
    DebugView debugView_ = DebugView::None;
    float overdrawStep_ = 1.0f / 16.0f;
    OverdrawStats overdraw_;
    ScreenshotKey shotKey_;

    GpuResources gpu_;
    unsigned instanceBuffer_ = 0;
    // How the 3D pass samples textures at the levels drawn below full scale: from the nearest
    // mip level rather than a blend of two (a software rasteriser fetches half the texels; the
    // scale-up into the window blurs more than the difference).
    unsigned scaledSampler_ = 0;
    size_t instanceCapacity_ = 0;

    // Off-screen targets: the 3D pass when scaled, multisampled or smoothed, its resolve when
    // multisampled, and the copy of the finished frame when frames are kept. The screen pass
    // puts the 3D pass's picture into the window.
    EdgeSmoothing smoothing_ = EdgeSmoothing::Multisample;
    bool smoothPass_ = false;  // the current targets smooth by the pass
    ScreenPass screenPass_;
    std::unique_ptr<RenderTarget> scene_;
    std::unique_ptr<RenderTarget> resolve_;
    std::unique_ptr<RenderTarget> kept_;
    bool keepFrames_ = true;
    int targetWidth_ = 0, targetHeight_ = 0;
    float targetScale_ = 0;
    int targetSamples_ = -1;
    EdgeSmoothing targetSmoothing_ = EdgeSmoothing::Multisample;

    // Per-frame lists, kept to reuse their storage.
    FrameLights lights_;
    DrawList drawList_;
};

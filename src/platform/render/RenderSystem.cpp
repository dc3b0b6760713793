#include "render/RenderSystem.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include "app/ProcessMemory.h"
#include "app/SdlEvents.h"
#include "log/Log.h"
#include "render/FramePixels.h"
#include "render/QualitySettings.h"
#include "render/Texture.h"
#include "render/WindowOverlay.h"

namespace {
constexpr const char* kTitle = "Bazaar Dash";
// The window's class (X11) and application id (Wayland) name the desktop file, so that the
// desktop matches the window to its menu entry and icon.
constexpr const char* kDesktopId = "io.github.bazaardash.BazaarDash";
}  // namespace

// ---- window and context ----

std::unique_ptr<RenderSystem> RenderSystem::open(std::string& error, int width, int height) {
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    if (!r->init(error, width, height)) return nullptr;
    return r;
}

bool RenderSystem::init(std::string& error, int width, int height) {
    overlay_ = WindowOverlay::installed();
    if (overlay_) overlay_->startFonts();  // rasterised while the window and its context open
    // SDL reads these from the environment when video starts; one set by the player wins.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (use --headless without a display)";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D pass has its own (see FrameTargets)
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (const char* view = std::getenv("BD_DEBUG_VIEW"); view && std::string(view) == "overdraw") setDebugView(DebugView::Overdraw);
    const char* vsync = std::getenv("BD_VSYNC");
    setVsync(!(vsync && std::string(vsync) == "0"));
    Texture::contextChanged(true);

    scenePass_.init();

    IMGUI_CHECKVERSION();
    ImGui::CreateContext(overlay_ ? overlay_->fonts() : nullptr);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    if (ImFont* f = overlay_ ? overlay_->defaultFont() : nullptr) io.FontDefault = f;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
#ifdef __EMSCRIPTEN__
    ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    imgui_ = true;
    uploadFontAtlas();
    // The atlas was made on a worker thread whose arena still holds the font files and the
    // pixels it handed over.
    ProcessMemory::returnFreePages();

    listener_ = SdlEvents::addListener([this](const SDL_Event& e) { onEvent(e); });
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    smoothing_ = software ? EdgeSmoothing::Pass : EdgeSmoothing::Multisample;
    Log::line(fmt::format("Window {} x {}, {}{}", width, height, renderer, software ? "; edges smoothed by a pass, not multisampling" : ""));
    return true;
}

RenderSystem::~RenderSystem() {
    if (listener_) SdlEvents::removeListener(listener_);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
    if (overlay_) overlay_->releaseFonts();
    if (context_) {
        scenePass_.clear();
        screenPass_.clear();
        uiLayer_.clear();
        targets_.clear();
        Texture::contextChanged(false);
        // At the process's end the context, the window and the display connection go with the
        // process: closing them waits for the rasteriser's threads and the display (4 to 8 ms).
        if (leaveToProcessEnd_) return;
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ImGui's GL backend uploads the font atlas as RGBA, four bytes a texel where the atlas has one
// (16 MB for the game's sizes). It is handed a stand-in atlas (ImGui's own small font) while it
// makes its shader and buffers; the real atlas goes up as one channel that the sampler reads as
// white with the glyph's coverage in alpha, which is what the backend's RGBA texture holds.
void RenderSystem::uploadFontAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* atlas = io.Fonts;
    {
        ImFontAtlas standIn;
        io.Fonts = &standIn;
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        io.Fonts = atlas;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzles: two bytes a texel, white and the coverage, as luminance and alpha.
    std::vector<unsigned char> la(static_cast<size_t>(w) * static_cast<size_t>(h) * 2, 255);
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) la[2 * i + 1] = pixels[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
#else
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    atlas->ClearTexData();  // the pixels are on the GPU; the glyph tables stay
    Log::line(fmt::format("UI font atlas {} x {}, one byte a texel", w, h));
}

void RenderSystem::onEvent(const SDL_Event& e) {
    if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
    shotKey_.onEvent(e);
}

void RenderSystem::toggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        Log::line(std::string("Fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    // Without a window manager to restore it, the window would keep the whole display's size.
    if (full && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void RenderSystem::setVsync(bool on) {
    // Adaptive vsync first where the driver has it, then plain vsync.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

Vec2 RenderSystem::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 RenderSystem::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// ---- settings ----

void RenderSystem::setEdgeSmoothing(EdgeSmoothing how) { smoothing_ = how; }

void RenderSystem::keepFrames(bool on) {
    keepFrames_ = on;
    if (!on) {
        targets_.dropKept();
        frameReady_ = false;
    }
}

// ---- the frame ----

void RenderSystem::draw() {
    SDL_GL_MakeCurrent(window_, context_);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    const QualityLevel& q = QualitySettings::current();
    if (targets_.ensure(w, h, q, smoothing_, keepFrames_)) frameReady_ = false;
    const RenderTarget* scene = targets_.scene();
    const RenderTarget* resolve = targets_.resolve();
    const RenderTarget* smoothed = targets_.smoothed();
    const RenderTarget* kept = targets_.kept();

    // The 3D pass goes to its own target, is resolved when multisampled and smoothed when the
    // level smooths by the pass, and is copied into the window by the screen pass (scaled up
    // at the levels drawn below full scale). The pass rather than a blit: a software
    // rasteriser blits with helper shaders of its own, compiled on first use (~100 ms), and
    // slower than its fast path for the pass.
    const int sw = scene->width(), sh = scene->height();
    glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo());
    glViewport(0, 0, sw, sh);
    const bool overdraw = debugView_ == DebugView::Overdraw;
    scenePass_.draw(sw, sh, q.renderScale < 1.0f, overdraw ? overdrawStep_ : 0.0f);
    if (overdraw && !resolve) overdraw_ = OverdrawStats::count(sw, sh, overdrawStep_);

    const RenderTarget* from = scene;
    if (resolve) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene->fbo());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->fbo());
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        from = resolve;
    }
    if (smoothed) {
        glBindFramebuffer(GL_FRAMEBUFFER, smoothed->fbo());
        screenPass_.smooth(from->colorTexture(), from->width(), from->height(), w, h);
        from = smoothed;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    screenPass_.copy(from->colorTexture(), from->width(), from->height(), w, h);

    glViewport(0, 0, w, h);
    drawUi(w, h);
    if (shotKey_.wanted()) shotKey_.write(w, h);

    // A copy of the finished frame for screenshots, only when they are asked for.
    if (kept) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept->fbo());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(window_);
    frameReady_ = kept != nullptr;
    ++framesDrawn_;
}

void RenderSystem::drawClearOnly() {
    SDL_GL_MakeCurrent(window_, context_);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window_);
}

void RenderSystem::setDebugView(DebugView view, float step) {
    debugView_ = view;
    overdrawStep_ = std::clamp(step, 1.0f / 255.0f, 1.0f);
    overdraw_ = {};
}

void RenderSystem::drawUi(int width, int height) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    if (overlay_) overlay_->draw(ImGui::GetForegroundDrawList(), Vec2(size.x, size.y));
    ImGui::Render();
    uiLayer_.draw(*ImGui::GetDrawData(), width, height, screenPass_);
}

// ---- screenshots ----

std::vector<uint8_t> RenderSystem::readPixels(int& width, int& height) const {
    width = height = 0;
    const RenderTarget* kept = targets_.kept();
    if (!frameReady_ || !kept) return {};
    SDL_GL_MakeCurrent(window_, context_);
    width = kept->width();
    height = kept->height();
    return readFramePixels(kept->fbo(), GL_COLOR_ATTACHMENT0, width, height);
}

bool RenderSystem::writeScreenshot(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0;
    const auto pixels = readPixels(w, h);
    if (pixels.empty()) {
        error = keepFrames_ ? "no frame has been drawn yet" : "finished frames are not kept (keepFrames is off)";
        return false;
    }
    if (!stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

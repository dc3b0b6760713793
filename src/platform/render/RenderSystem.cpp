#include "render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include "app/SdlEvents.h"
#include "log/Log.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/Shaders.h"
#include "render/FramePixels.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "ui/UiDraw.h"
#include "ui/UiFonts.h"

namespace {
constexpr const char* kTitle = "Bazaar Dash";
constexpr size_t kFlushIndices = 6000;  // drawn vertices between flushes of the 3D pass
const Vec3 kAmbient{0.32f, 0.32f, 0.34f};
}  // namespace

// ---- window and context ----

std::unique_ptr<RenderSystem> RenderSystem::open(std::string& error, int width, int height) {
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    if (!r->init(error, width, height)) return nullptr;
    return r;
}

bool RenderSystem::init(std::string& error, int width, int height) {
    UiFonts::startAtlas();  // rasterised while the window and its context open
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError() + " (use --headless without a display)";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // the 3D pass draws straight into it at full scale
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

    glGenBuffers(1, &instanceBuffer_);
    glGenSamplers(1, &scaledSampler_);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext(UiFonts::atlas());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    if (ImFont* f = UiFonts::defaultFont()) io.FontDefault = f;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;
    uploadFontAtlas();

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
    UiFonts::releaseAtlas();
    if (context_) {
        gpu_.clear();
        screenPass_.clear();
        scene_.reset();
        resolve_.reset();
        kept_.reset();
        glDeleteBuffers(1, &instanceBuffer_);
        glDeleteSamplers(1, &scaledSampler_);
        Texture::contextChanged(false);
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
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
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
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::line(std::string("Fullscreen switch failed: ") + SDL_GetError());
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

// ---- targets ----

void RenderSystem::ensureTargets(int width, int height) {
    const QualityLevel& q = QualitySettings::current();
    if (width == targetWidth_ && height == targetHeight_ && q.renderScale == targetScale_ && q.antiAliasing == targetSamples_ &&
        smoothing_ == targetSmoothing_ && (kept_ != nullptr) == keepFrames_)
        return;
    targetWidth_ = width;
    targetHeight_ = height;
    targetScale_ = q.renderScale;
    targetSamples_ = q.antiAliasing;
    targetSmoothing_ = smoothing_;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(q.antiAliasing, static_cast<int>(maxSamples));
    smoothPass_ = samples > 0 && smoothing_ == EdgeSmoothing::Pass;
    if (smoothPass_) samples = 0;
    kept_.reset();
    if (keepFrames_) kept_ = std::make_unique<RenderTarget>(width, height, 0, false);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.renderScale)));
    const bool scaled = sw != width || sh != height;
    scene_.reset();
    resolve_.reset();
    if (scaled || samples > 0 || smoothPass_) scene_ = std::make_unique<RenderTarget>(sw, sh, samples, true);
    // A multisampled target resolves only into a single-sampled one of the same size and format.
    if (samples > 0) resolve_ = std::make_unique<RenderTarget>(sw, sh, 0, false);
    frameReady_ = false;
}

void RenderSystem::setEdgeSmoothing(EdgeSmoothing how) { smoothing_ = how; }

void RenderSystem::keepFrames(bool on) {
    keepFrames_ = on;
    if (!on) {
        kept_.reset();
        frameReady_ = false;
    }
}

// ---- the frame ----

void RenderSystem::draw() {
    SDL_GL_MakeCurrent(window_, context_);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    ensureTargets(w, h);

    // The 3D pass goes straight to the window at full scale without multisampling or edge
    // smoothing; otherwise to its own target, then resolved, and drawn into the window by the
    // screen pass (scaled up, smoothed). The pass rather than a scaling blit: a software
    // rasteriser blits with helper shaders of its own, compiled on first use (~100 ms).
    const GLuint sceneFbo = scene_ ? scene_->fbo() : 0;
    const int sw = scene_ ? scene_->width() : w, sh = scene_ ? scene_->height() : h;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sw, sh);
    drawScene(sw, sh);
    if (debugView_ == DebugView::Overdraw && !resolve_) countOverdraw(sw, sh);

    if (scene_) {
        const RenderTarget* from = scene_.get();
        if (resolve_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_->fbo());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_->fbo());
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            from = resolve_.get();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        screenPass_.draw(from->colorTexture(), from->width(), from->height(), w, h, smoothPass_);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    drawUi();
    if (shotKey_.wanted()) shotKey_.write(w, h);

    // A copy of the finished frame for screenshots, only when they are asked for.
    if (kept_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept_->fbo());
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    SDL_GL_SwapWindow(window_);
    frameReady_ = kept_ != nullptr;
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

void RenderSystem::drawScene(int width, int height) {
    stats_ = {};
    Camera* cam = Camera::main();
    const Vec4 bg = cam ? cam->background : Vec4(0.05f, 0.05f, 0.07f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (debugView_ == DebugView::Overdraw) glClearColor(0, 0, 0, 1);  // black: nothing shaded yet
    else glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;

    const QualityLevel& q = QualitySettings::current();
    const float far = std::min(cam->farClip, q.drawDistance);
    const Mat4 view = cam->viewMatrix();
    const Mat4 proj = cam->projectionMatrix(static_cast<float>(width) / static_cast<float>(height), far);
    const Vec3 eye = cam->transform().position();

    lights_.gather(eye, q);
    const std::vector<Vec3>& dirTo = lights_.dirTo;
    const std::vector<Vec3>& dirColor = lights_.dirColor;
    const std::vector<Vec4>& pointPos = lights_.pointPos;
    const std::vector<Vec3>& pointColor = lights_.pointColor;
    stats_.lights = lights_.count();

    shaders::Variant variant;
    variant.detail = q.detail;
    variant.vertexLighting = q.vertexLighting;
    variant.overdraw = debugView_ == DebugView::Overdraw;
    variant.pointLights = !pointPos.empty();
    drawList_.build({view, proj, eye, far, cam->nearClip, static_cast<float>(height)}, variant, gpu_);
    stats_.renderers = drawList_.renderers();
    if (drawList_.batches().empty()) return;

    const std::vector<float>& instanceData = drawList_.instanceData();
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instanceData.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind cross(b - a, c - a) outwards; in the left-handed view that is clockwise on screen.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    const bool scaled = q.renderScale < 1.0f;
    if (scaled) glBindSampler(0, scaledSampler_);

    ShaderProgram* bound = nullptr;
    bool blending = false;
    size_t pendingIndices = 0;
    glDisable(GL_BLEND);
    for (const DrawBatch& b : drawList_.batches()) {
        if (b.program != bound) {
            bound = b.program;
            glUseProgram(bound->id);
            glUniformMatrix4fv(bound->view, 1, GL_FALSE, glm::value_ptr(view));
            glUniformMatrix4fv(bound->proj, 1, GL_FALSE, glm::value_ptr(proj));
            glUniform1i(bound->tex, 0);
            glUniform3fv(bound->ambient, 1, glm::value_ptr(kAmbient));
            glUniform3f(bound->fogColor, bg.x, bg.y, bg.z);
            glUniform2f(bound->fog, far * 0.55f, far);
            glUniform4f(bound->color, 1.0f, 1.0f, 1.0f, 1.0f);  // each instance carries its material's colour
            if (bound->lit) {
                glUniform3fv(bound->eye, 1, glm::value_ptr(eye));
                glUniform1i(bound->dirCount, static_cast<GLint>(dirTo.size()));
                if (!dirTo.empty()) {
                    glUniform3fv(bound->dirToLight, static_cast<GLsizei>(dirTo.size()), glm::value_ptr(dirTo[0]));
                    glUniform3fv(bound->dirColor, static_cast<GLsizei>(dirColor.size()), glm::value_ptr(dirColor[0]));
                }
                glUniform1i(bound->pointCount, static_cast<GLint>(pointPos.size()));
                if (!pointPos.empty()) {
                    glUniform4fv(bound->pointPosRange, static_cast<GLsizei>(pointPos.size()), glm::value_ptr(pointPos[0]));
                    glUniform3fv(bound->pointColor, static_cast<GLsizei>(pointColor.size()), glm::value_ptr(pointColor[0]));
                }
            }
        }
        const bool wantBlend = b.transparent;
        if (variant.overdraw) {
            // Every fragment adds to the count; blended ones still leave the depth alone.
            if (!blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE);
                blending = true;
            }
            glDepthMask(wantBlend ? GL_FALSE : GL_TRUE);
            glUniform1f(bound->countStep, overdrawStep_);
        } else if (wantBlend != blending) {
            blending = wantBlend;
            if (blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            } else {
                glDisable(GL_BLEND);
                glDepthMask(GL_TRUE);
            }
        }
        if (bound->bend) {
            glUniform4fv(bound->qOffset, 1, glm::value_ptr(b.qOffset));
            glUniform1f(bound->dist, b.dist);
        }
        const Texture& tex = b.texture ? *b.texture : *Texture::white();
        glBindTexture(GL_TEXTURE_2D, tex.glId());

        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = DrawList::kInstanceFloats * sizeof(float);
        const size_t base = b.first * DrawList::kInstanceFloats * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + (16 + c * 3) * sizeof(float)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 25 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.count));
        // Hand the work over as it piles up: a software rasteriser (llvmpipe) starts its
        // threads on a flush, so they fill pixels while this thread sets up the next batches;
        // otherwise the whole pass would be set up first and rasterised after. A GPU driver
        // just submits earlier.
        pendingIndices += static_cast<size_t>(b.mesh->indexCount) * b.count;
        if (pendingIndices >= kFlushIndices) {
            glFlush();
            pendingIndices = 0;
        }
        ++stats_.drawCalls;
        stats_.triangles += b.mesh->indexCount / 3 * static_cast<int>(b.count);
    }
    glBindVertexArray(0);
    if (scaled) glBindSampler(0, 0);  // the screen pass and the UI sample with their textures' own filters
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

void RenderSystem::setDebugView(DebugView view, float step) {
    debugView_ = view;
    overdrawStep_ = std::clamp(step, 1.0f / 255.0f, 1.0f);
    overdraw_ = {};
}

void RenderSystem::countOverdraw(int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The pass cleared to black and every fragment added the same step to red.
    overdraw_ = {};
    overdraw_.pixels = width * height;
    const float unit = overdrawStep_ * 255.0f;
    for (size_t i = 0; i < px.size(); i += 4) {
        const int n = static_cast<int>(std::lround(px[i] / unit));
        overdraw_.fragments += n;
        if (n > 0) ++overdraw_.covered;
        if (n > 1) ++overdraw_.twoOrMore;
        overdraw_.maxPerPixel = std::max(overdraw_.maxPerPixel, n);
    }
}

void RenderSystem::drawUi() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    drawUiFrame(ImGui::GetForegroundDrawList(), Vec2(size.x, size.y));
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// ---- screenshots ----

std::vector<uint8_t> RenderSystem::readPixels(int& width, int& height) const {
    width = height = 0;
    if (!frameReady_ || !kept_) return {};
    SDL_GL_MakeCurrent(window_, context_);
    width = kept_->width();
    height = kept_->height();
    return readFramePixels(kept_->fbo(), GL_COLOR_ATTACHMENT0, width, height);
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

#include "render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb/stb_image_write.h>

#include "app/SdlEvents.h"
#include "log/Log.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Shaders.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "ui/UiDraw.h"

namespace {
constexpr int kInstanceFloats = 16 + 9 + 4;  // model matrix, normal matrix, tint
constexpr const char* kTitle = "Bazaar Dash";
constexpr size_t kFlushIndices = 6000;  // drawn vertices between flushes of the 3D pass
const Vec3 kAmbient{0.32f, 0.32f, 0.34f};

GLuint compile(GLenum kind, const std::string& src, std::string& error) {
    const GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

struct RenderSystem::GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    float radius = 0;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
    }
};

struct RenderSystem::Program {
    GLuint id = 0;
    bool lit = false, bend = false;
    GLint view = -1, proj = -1, color = -1, tex = -1, ambient = -1, fogColor = -1, fog = -1, eye = -1;
    GLint dirCount = -1, dirToLight = -1, dirColor = -1, pointCount = -1, pointPosRange = -1, pointColor = -1;
    GLint qOffset = -1, dist = -1, countStep = -1;
    ~Program() { glDeleteProgram(id); }
};

struct RenderSystem::Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    Target(int w, int h, int samples, bool withDepth) : width(w), height(h) {
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
            else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::line(fmt::format("Render target {} x {} ({} samples) is incomplete", w, h, samples));
    }
    ~Target() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

struct RenderSystem::Batch {
    Program* program;
    Material* material;
    GpuMesh* mesh;
    size_t first;  // instance index
    size_t count;
    float nearest;  // squared distance of its nearest member from the eye
    bool transparent;
};

struct RenderSystem::Entry {
    Program* program;
    Material* material;
    GpuMesh* mesh;
    MeshRenderer* renderer;
    Mat4 model;
    float depth;  // squared distance from the eye
};

// ---- window and context ----

std::unique_ptr<RenderSystem> RenderSystem::open(std::string& error, int width, int height) {
    std::unique_ptr<RenderSystem> r(new RenderSystem());
    if (!r->init(error, width, height)) return nullptr;
    return r;
}

bool RenderSystem::init(std::string& error, int width, int height) {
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

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini in the working folder
    ImGui::GetIO().LogFilename = nullptr;
    ImGui::StyleColorsDark();
    buildUiFonts();
    ImGui_ImplSDL2_InitForOpenGL(window_, context_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    imgui_ = true;

    listener_ = SdlEvents::addListener([this](const SDL_Event& e) { onEvent(e); });
    Log::line(fmt::format("Window {} x {}, {}", width, height, reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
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
    if (context_) {
        meshes_.clear();
        programs_.clear();
        scene_.reset();
        resolve_.reset();
        kept_.reset();
        glDeleteBuffers(1, &instanceBuffer_);
        Texture::contextChanged(false);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderSystem::onEvent(const SDL_Event& e) {
    if (imgui_) ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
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

// ---- GPU resources ----

RenderSystem::GpuMesh* RenderSystem::meshFor(const std::string& name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second.get();
    const MeshData* data = Mesh::primitive(name);
    if (!data) {
        if (warned_.insert("mesh:" + name).second) Log::line("MeshRenderer: unknown mesh '" + name + "' is not drawn");
        meshes_[name] = nullptr;
        return nullptr;
    }
    auto m = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &m->vao);
    glGenBuffers(1, &m->vbo);
    glGenBuffers(1, &m->ebo);
    glBindVertexArray(m->vao);
    glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)), data->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(uint32_t)), data->indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m->indexCount = static_cast<GLsizei>(data->indices.size());
    m->radius = data->radius;
    return (meshes_[name] = std::move(m)).get();
}

RenderSystem::Program* RenderSystem::programFor(const std::string& shader, const shaders::Variant& variant) {
    const std::string name = Material::knownShader(shader) ? shader : "lit";
    if (name != shader && warned_.insert("shader:" + shader).second)
        Log::line("Material: unknown shader '" + shader + "', drawn with 'lit'");
    const std::string key = fmt::format("{}/{}{}{}{}{}", name, variant.detail, variant.vertexLighting ? "v" : "p", variant.textured ? "t" : "c",
                                        variant.pointLights ? "l" : "", variant.overdraw ? "o" : "");
    if (auto it = programs_.find(key); it != programs_.end()) return it->second.get();
    std::string error;
    const GLuint vs = compile(GL_VERTEX_SHADER, shaders::vertexSource(name, variant), error);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, shaders::fragmentSource(name, variant), error) : 0;
    auto p = std::make_unique<Program>();
    p->id = glCreateProgram();
    if (vs && fs) {
        glAttachShader(p->id, vs);
        glAttachShader(p->id, fs);
        glLinkProgram(p->id);
        GLint ok = 0;
        glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
            error = log;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!error.empty()) {
        Log::line("Shader '" + name + "' does not build: " + error);
        programs_[key] = nullptr;
        return nullptr;
    }
    const GLuint id = p->id;
    auto loc = [id](const char* n) { return glGetUniformLocation(id, n); };
    p->lit = name != "unlit";
    p->bend = name == "bend";
    p->view = loc("uView");
    p->proj = loc("uProj");
    p->color = loc("uColor");
    p->tex = loc("uMainTex");
    p->ambient = loc("uAmbient");
    p->fogColor = loc("uFogColor");
    p->fog = loc("uFog");
    p->eye = loc("uEye");
    p->dirCount = loc("uDirCount");
    p->dirToLight = loc("uDirToLight");
    p->dirColor = loc("uDirColor");
    p->pointCount = loc("uPointCount");
    p->pointPosRange = loc("uPointPosRange");
    p->pointColor = loc("uPointColor");
    p->qOffset = loc("_QOffset");
    p->dist = loc("_Dist");
    p->countStep = loc("uCountStep");
    return (programs_[key] = std::move(p)).get();
}

void RenderSystem::ensureTargets(int width, int height) {
    const QualityLevel& q = QualitySettings::current();
    if (width == targetWidth_ && height == targetHeight_ && q.renderScale == targetScale_ && q.antiAliasing == targetSamples_ &&
        (kept_ != nullptr) == keepFrames_)
        return;
    targetWidth_ = width;
    targetHeight_ = height;
    targetScale_ = q.renderScale;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int samples = std::min(q.antiAliasing, static_cast<int>(maxSamples));
    targetSamples_ = q.antiAliasing;
    kept_.reset();
    if (keepFrames_) kept_ = std::make_unique<Target>(width, height, 0, false);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * q.renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * q.renderScale)));
    const bool scaled = sw != width || sh != height;
    scene_.reset();
    resolve_.reset();
    if (scaled || samples > 0) scene_ = std::make_unique<Target>(sw, sh, samples, true);
    // A multisampled target resolves only into a single-sampled one of the same size and format.
    if (samples > 0) resolve_ = std::make_unique<Target>(sw, sh, 0, false);
    frameReady_ = false;
}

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

    // The 3D pass goes straight to the window at full scale without multisampling; otherwise
    // to its own target, then resolved and scaled up into the window.
    const GLuint sceneFbo = scene_ ? scene_->fbo : 0;
    const int sw = scene_ ? scene_->width : w, sh = scene_ ? scene_->height : h;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glViewport(0, 0, sw, sh);
    drawScene(sw, sh);
    if (debugView_ == DebugView::Overdraw && (!scene_ || targetSamples_ <= 0)) countOverdraw(sw, sh);

    if (scene_) {
        GLuint from = scene_->fbo;
        if (resolve_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_->fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_->fbo);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            from = resolve_->fbo;
        }
        const bool sameSize = sw == w && sh == h;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, w, h, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    drawUi();

    // A copy of the finished frame for screenshots, only when they are asked for.
    if (kept_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept_->fbo);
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

    // Lights: every directional one (up to the shader's limit), and the point lights nearest the
    // eye up to the quality level's count.
    std::vector<Vec3>& dirTo = frameLights_.dirTo;
    std::vector<Vec3>& dirColor = frameLights_.dirColor;
    std::vector<Vec4>& pointPos = frameLights_.pointPos;
    std::vector<Vec3>& pointColor = frameLights_.pointColor;
    std::vector<std::pair<float, Light*>>& points = frameLights_.points;
    dirTo.clear();
    dirColor.clear();
    pointPos.clear();
    pointColor.clear();
    points.clear();
    for (Light* l : Light::active()) {
        if (l->intensity <= 0.0f) continue;
        if (l->isPoint()) {
            points.emplace_back(glm::distance(l->transform().position(), eye), l);
        } else if (static_cast<int>(dirTo.size()) < shaders::kMaxDirectional) {
            dirTo.push_back(-glm::normalize(l->transform().forward()));
            dirColor.push_back(Vec3(l->color) * l->intensity);
        }
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int maxPoints = std::min(q.pixelLights, shaders::kMaxPoint);
    for (const auto& [d, l] : points) {
        if (static_cast<int>(pointPos.size()) >= maxPoints) break;
        pointPos.emplace_back(l->transform().position(), std::max(l->range, 1e-3f));
        pointColor.push_back(Vec3(l->color) * l->intensity);
    }
    stats_.lights = static_cast<int>(dirTo.size() + pointPos.size());

    // The view volume's side planes in view space: a point is inside while |x| <= z * tanX and
    // |y| <= z * tanY. The divisors turn "how far outside" into world units for a sphere test.
    const float tanX = 1.0f / proj[0][0], tanY = 1.0f / proj[1][1];
    const float normX = std::sqrt(1.0f + tanX * tanX), normY = std::sqrt(1.0f + tanY * tanY);
    const float nearZ = std::max(cam->nearClip, 1e-3f);

    // Gather the renderers in view, sorted by shader, material and mesh, and lay their
    // instance data out batch by batch.
    std::vector<Entry>& entries = entries_;
    entries.clear();
    shaders::Variant variant;
    variant.detail = q.detail;
    variant.vertexLighting = q.vertexLighting;
    variant.overdraw = debugView_ == DebugView::Overdraw;
    variant.pointLights = !pointPos.empty();
    for (MeshRenderer* r : MeshRenderer::active()) {
        GpuMesh* mesh = meshFor(r->mesh);
        if (!mesh) continue;
        Material& mat = r->sharedMaterial();
        variant.textured = mat.mainTexture != nullptr;
        Program* prog = programFor(mat.shader, variant);
        if (!prog) continue;
        const Mat4 model = r->transform().worldMatrix();
        const Vec3 centre(model[3]);
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        float radius = mesh->radius * scale;
        // Bent blocks move sideways, not further away, so the plain distance cut holds for them too.
        if (glm::distance(centre, eye) - radius > far) continue;
        // Off-screen renderers are not drawn. A bent one is tested where the bend puts it: its
        // centre moved by the bend at its depth, its sphere grown by how much more the bend moves
        // its far side than its centre.
        Vec3 c(view * Vec4(centre, 1.0f));
        if (c.z + radius < nearZ) continue;
        if (prog->bend) {
            const Vec2 offset(mat.getVector("_QOffset"));
            const float dist = std::max(mat.hasFloat("_Dist") ? mat.getFloat("_Dist") : 1.0f, 0.001f);
            const float z = std::max(c.z, 0.0f);
            c.x += offset.x * (z / dist) * (z / dist);
            c.y += offset.y * (z / dist) * (z / dist);
            radius += glm::length(offset) * (2.0f * z * radius + radius * radius) / (dist * dist);
        }
        if ((std::abs(c.x) - c.z * tanX) / normX > radius || (std::abs(c.y) - c.z * tanY) / normY > radius) continue;
        entries.push_back({prog, &mat, mesh, r, model, glm::dot(centre - eye, centre - eye)});
    }
    auto transparent = [](const Entry& e) { return e.material->color.w < 0.999f; };
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        const bool ta = transparent(a), tb = transparent(b);
        if (ta != tb) return tb;  // opaque first
        if (a.program != b.program) return a.program < b.program;
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        // Near to far inside a batch, so hidden pixels fail the depth test before shading.
        return ta ? a.depth > b.depth : a.depth < b.depth;
    });
    instanceData_.resize(entries.size() * kInstanceFloats);
    batches_.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        float* out = &instanceData_[i * kInstanceFloats];
        std::copy_n(glm::value_ptr(e.model), 16, out);
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(e.model));
        std::copy_n(glm::value_ptr(normal), 9, out + 16);
        std::copy_n(glm::value_ptr(e.renderer->color), 4, out + 25);
        if (batches_.empty() || batches_.back().program != e.program || batches_.back().material != e.material || batches_.back().mesh != e.mesh)
            batches_.push_back({e.program, e.material, e.mesh, i, 0, e.depth, transparent(e)});
        ++batches_.back().count;
    }
    // Opaque batches near to far by their nearest member too, so what stands in front (the
    // street, the walls) fills the depth buffer before what it hides is shaded; blended ones
    // stay in their order after them.
    std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.transparent != b.transparent) return b.transparent;
        return !a.transparent && a.nearest < b.nearest;
    });
    stats_.renderers = static_cast<int>(entries.size());
    if (entries.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instanceData_.size() * sizeof(float);
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind cross(b - a, c - a) outwards; in the left-handed view that is clockwise on screen.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);

    Program* bound = nullptr;
    bool blending = false;
    size_t pendingIndices = 0;
    glDisable(GL_BLEND);
    for (const Batch& b : batches_) {
        if (b.program != bound) {
            bound = b.program;
            glUseProgram(bound->id);
            glUniformMatrix4fv(bound->view, 1, GL_FALSE, glm::value_ptr(view));
            glUniformMatrix4fv(bound->proj, 1, GL_FALSE, glm::value_ptr(proj));
            glUniform1i(bound->tex, 0);
            glUniform3fv(bound->ambient, 1, glm::value_ptr(kAmbient));
            glUniform3f(bound->fogColor, bg.x, bg.y, bg.z);
            glUniform2f(bound->fog, far * 0.55f, far);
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
        const Material& m = *b.material;
        const bool wantBlend = m.color.w < 0.999f;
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
        glUniform4fv(bound->color, 1, glm::value_ptr(m.color));
        if (bound->bend) {
            glUniform4fv(bound->qOffset, 1, glm::value_ptr(m.getVector("_QOffset")));
            glUniform1f(bound->dist, m.hasFloat("_Dist") ? m.getFloat("_Dist") : 1.0f);
        }
        const Texture& tex = m.mainTexture ? *m.mainTexture : *Texture::white();
        glBindTexture(GL_TEXTURE_2D, tex.glId());

        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        const size_t base = b.first * kInstanceFloats * sizeof(float);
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
    }
    glBindVertexArray(0);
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
    // The font atlas is on the GPU after the first call: its CPU copies (16 MB of RGBA at
    // 2048 x 2048 and the alpha map) are dropped; the glyph tables stay.
    if (ImGuiIO& io = ImGui::GetIO(); io.Fonts->TexID && (io.Fonts->TexPixelsRGBA32 || io.Fonts->TexPixelsAlpha8)) io.Fonts->ClearTexData();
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
    width = kept_->width;
    height = kept_->height;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run from the bottom; images from the top.
    std::vector<uint8_t> out(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &out[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;  // the window shows no transparency
    return out;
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

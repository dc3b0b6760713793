#include "render/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "log/Log.h"
#include "render/GpuResources.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/ShaderCompile.h"
#include "render/Shaders.h"
#include "scene/SceneObject.h"

namespace {
constexpr float kMargin = 3.0f;        // world units round what the camera sees (the bend moves what is drawn near the edges)
constexpr float kExtentStep = 2.0f;    // the footprint's sides are whole steps, so it keeps its size while the view holds
constexpr float kDepthStep = 1.0f;     // and its depth range too
constexpr float kFurthestCaster = 200.0f;  // how far towards the sun a caster is looked for
// A round caster is drawn at the coarsest level of detail whose outline strays by at most this
// many texels: less than the softest edge blurs (a lookup blends two texels, the softer ones more).
constexpr float kOutlineTexels = 1.5f;
}  // namespace

ShadowMap::~ShadowMap() = default;

void ShadowMap::clear() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    fbo_ = texture_ = program_ = instanceBuffer_ = 0;
    size_ = 0;
    instanceCapacity_ = 0;
    programFailed_ = false;
}

bool ShadowMap::ensure(int size) {
    if (size == size_ && fbo_) return true;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    size_ = 0;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Sixteen bits of depth: the map spans some tens of metres along the rays, a millimetre a step.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Sampled as a shadow: each lookup compares and blends the four nearest texels' answers.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::line(fmt::format("Shadow map {} x {} is incomplete; drawing without it", size, size));
        glDeleteFramebuffers(1, &fbo_);
        glDeleteTextures(1, &texture_);
        fbo_ = texture_ = 0;
        return false;
    }
    size_ = size;
    return true;
}

unsigned ShadowMap::program() {
    if (program_ || programFailed_) return program_;
    std::string error;
    const GLuint vs = shaders::compileStage(GL_VERTEX_SHADER, shaders::depthVertexSource(), error);
    const GLuint fs = vs ? shaders::compileStage(GL_FRAGMENT_SHADER, shaders::depthFragmentSource(), error) : 0;
    GLuint id = 0;
    if (vs && fs) {
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(id);
            id = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!id) {
        Log::line("Shadow map's depth shader does not build: " + error);
        programFailed_ = true;
        return 0;
    }
    program_ = id;
    lightViewProj_ = glGetUniformLocation(id, "uLightViewProj");
    glGenBuffers(1, &instanceBuffer_);
    return program_;
}

bool ShadowMap::draw(const View& v, const QualityLevel& q, GpuResources& gpu) {
    casterCount_ = triangles_ = 0;
    if (q.shadowResolution <= 0 || !program() || !ensure(q.shadowResolution)) return false;

    // The sun's axes: x and y across its rays, z along them (away from the sun).
    const Vec3 f = -glm::normalize(v.toSun);
    const Vec3 upRef = std::abs(f.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 r = glm::normalize(glm::cross(upRef, f));
    const Vec3 u = glm::cross(f, r);
    auto toSun = [&](const Vec3& p) { return Vec3(glm::dot(r, p), glm::dot(u, p), glm::dot(f, p)); };


    // What the camera sees up to the shadow distance, in the sun's axes.
    const float tanX = 1.0f / v.proj[0][0], tanY = 1.0f / v.proj[1][1];
    const Mat4 eyeToWorld = glm::inverse(v.view);
    const float nearZ = std::max(v.nearClip, 1e-3f), farZ = std::max(q.shadowDistance, nearZ * 2);
    Vec3 lo(1e30f), hi(-1e30f);
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                const Vec3 p = toSun(Vec3(eyeToWorld * Vec4(sx * z * tanX, sy * z * tanY, z, 1.0f)));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
    lo -= Vec3(kMargin);
    hi += Vec3(kMargin);

    // The receivers (whatever takes light) inside that box, each by its box in the sun's axes:
    // the map covers only the part of the box they fill, not the sky above the street. Those
    // that cast (opaque, castShadows) are kept to be drawn.
    const glm::mat3 sunAxes = glm::transpose(glm::mat3(r, u, f));
    Vec3 rlo(1e30f), rhi(-1e30f);
    candidates_.clear();
    for (MeshRenderer* rend : MeshRenderer::active()) {
        const Material& mat = rend->sharedMaterial();
        if (!shaders::isLit(mat.shader)) continue;  // the shade patches, sparkles: neither take nor cast
        GpuMesh* mesh = gpu.mesh(rend->mesh);
        if (!mesh) continue;
        const Mat4 model = rend->transform().worldMatrix();
        const Vec3 c = sunAxes * Vec3(model[3]);
        const glm::mat3 m = sunAxes * glm::mat3(model);
        const Vec3 e = glm::abs(m[0]) * mesh->halfExtent.x + glm::abs(m[1]) * mesh->halfExtent.y + glm::abs(m[2]) * mesh->halfExtent.z;
        const bool casts = rend->castShadows && mat.color.w * rend->color.w >= 0.999f;
        if (casts) candidates_.push_back({mesh, model, c, e});
        if (glm::any(glm::lessThan(c + e, lo)) || glm::any(glm::greaterThan(c - e, hi))) continue;
        rlo = glm::min(rlo, glm::max(c - e, lo));
        rhi = glm::max(rhi, glm::min(c + e, hi));
    }
    if (rlo.x > rhi.x) rlo = rhi = Vec3(0.0f);

    // Sides in whole steps and the corner on whole texels.
    const float side = static_cast<float>(size_);
    const float w = std::ceil((rhi.x - rlo.x) / kExtentStep) * kExtentStep + kExtentStep;
    const float h = std::ceil((rhi.y - rlo.y) / kExtentStep) * kExtentStep + kExtentStep;
    const float tx = w / side, ty = h / side;
    const float x0 = std::floor((rlo.x - 0.5f * kExtentStep) / tx) * tx, y0 = std::floor((rlo.y - 0.5f * kExtentStep) / ty) * ty;
    const float x1 = x0 + w, y1 = y0 + h;
    texelWorld_ = std::max(tx, ty);

    // The casters that reach into the footprint and start before its furthest receiver; the
    // nearest of them sets the map's near side, so none is cut off towards the sun.
    casters_.clear();
    float z0 = rlo.z;
    for (const Candidate& k : candidates_) {
        if (k.c.x + k.e.x < x0 || k.c.x - k.e.x > x1 || k.c.y + k.e.y < y0 || k.c.y - k.e.y > y1) continue;
        if (k.c.z - k.e.z > rhi.z || k.c.z + k.e.z < rlo.z - kFurthestCaster) continue;
        z0 = std::min(z0, k.c.z - k.e.z);
        const Mat4& model = k.model;
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        GpuMesh* mesh = k.mesh;
        while (mesh->coarser && mesh->coarser->outlineError * scale <= kOutlineTexels * texelWorld_) mesh = mesh->coarser;
        casters_.push_back({mesh, model});
    }
    z0 = std::floor(z0 / kDepthStep) * kDepthStep;
    const float z1 = std::ceil(rhi.z / kDepthStep) * kDepthStep + kDepthStep;
    depthRange_ = std::max(z1 - z0, kDepthStep);

    // World to the map's [0, 1] texture coordinates and depth, and to its clip space.
    Mat4 t(0.0f);
    const std::array<Vec4, 3> rows{Vec4(r / w, -x0 / w), Vec4(u / h, -y0 / h), Vec4(f / depthRange_, -z0 / depthRange_)};
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 4; ++c) t[c][i] = rows[static_cast<size_t>(i)][c];
    t[3][3] = 1.0f;
    textureMatrix_ = t;
    Mat4 clip = t;
    for (int i = 0; i < 3; ++i) {
        for (int c = 0; c < 4; ++c) clip[c][i] *= 2.0f;
        clip[3][i] -= 1.0f;
    }

    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });
    instanceData_.resize(casters_.size() * 16);
    for (size_t i = 0; i < casters_.size(); ++i) std::copy_n(glm::value_ptr(casters_[i].model), 16, &instanceData_[i * 16]);
    casterCount_ = static_cast<int>(casters_.size());

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    if (casters_.empty()) return true;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instanceData_.size() * sizeof(float);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());

    glUseProgram(program_);
    glUniformMatrix4fv(lightViewProj_, 1, GL_FALSE, glm::value_ptr(clip));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The faces turned to the sun only: they hide the others from it. The receivers look up a
    // little off their surface (see the shaders), which keeps a lit face from shading itself.
    // The sun's axes turn the world as the camera's do, so the winding is the same.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    const GLsizei stride = 16 * sizeof(float);
    for (size_t first = 0; first < casters_.size();) {
        size_t end = first;
        while (end < casters_.size() && casters_[end].mesh == casters_[first].mesh) ++end;
        GpuMesh* mesh = casters_[first].mesh;
        glBindVertexArray(mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t base = first * 16 * sizeof(float);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
        // The vertex array also reads a normal matrix and a tint a caster does not need: they
        // point at the same instances, so every read stays inside the buffer.
        for (GLuint a = 7; a <= 10; ++a) glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
        triangles_ += mesh->indexCount / 3 * static_cast<int>(end - first);
        first = end;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    // Rasterised while the frame's own draw list is built.
    glFlush();
    return true;
}

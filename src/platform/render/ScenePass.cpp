#include "render/ScenePass.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include "render/Camera.h"
#include "render/Material.h"
#include "render/QualitySettings.h"
#include "render/Shaders.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"

namespace {
constexpr size_t kFlushIndices = 6000;  // drawn vertices between flushes of the pass
const Vec3 kAmbient{0.32f, 0.32f, 0.34f};
}  // namespace

// The instance buffer and the sampler are not freed here; clear does that while the context still
// exists.
ScenePass::~ScenePass() = default;

void ScenePass::init() {
    glGenBuffers(1, &instanceBuffer_);
    glGenSamplers(1, &scaledSampler_);
    // A bound sampler replaces the texture's own filter and wrap settings, so both are set here.
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(scaledSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void ScenePass::clear() {
    gpu_.clear();
    shadowMap_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (scaledSampler_) glDeleteSamplers(1, &scaledSampler_);
    instanceBuffer_ = scaledSampler_ = 0;
    instanceCapacity_ = 0;
}

void ScenePass::draw(int width, int height, bool scaled, float overdrawStep) {
    stats_ = {};
    Camera* cam = Camera::main();
    const Vec4 bg = cam ? cam->background : Vec4(0.05f, 0.05f, 0.07f, 1.0f);
    const QualityLevel& q = QualitySettings::current();
    const float far = cam ? std::min(cam->farClip, q.drawDistance) : 1.0f;
    const Mat4 view = cam ? cam->viewMatrix() : Mat4(1.0f);
    const Mat4 proj = cam ? cam->projectionMatrix(static_cast<float>(width) / static_cast<float>(height), far) : Mat4(1.0f);
    const Vec3 eye = cam ? cam->transform().position() : Vec3(0.0f);
    if (cam) lights_.gather(eye, q);
    const std::vector<Vec3>& dirTo = lights_.dirTo;
    const std::vector<Vec3>& dirColor = lights_.dirColor;
    const std::vector<Vec4>& pointPos = lights_.pointPos;
    const std::vector<Vec3>& pointColor = lights_.pointColor;

    // The sun's shadow map first, into its own framebuffer (the overdraw view counts the
    // picture's fragments only, so it goes without).
    bool shadows = false;
    if (cam && q.shadowResolution > 0 && !dirTo.empty() && overdrawStep <= 0) {
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        shadows = shadowMap_.draw({view, proj, cam->nearClip, dirTo[0]}, q, gpu_);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        stats_.shadowCasters = shadowMap_.casters();
        stats_.shadowTriangles = shadowMap_.triangles();
    } else if (q.shadowResolution <= 0) {
        // A level without the map (the player chose a faster one) keeps neither the map (up to
        // 8 MB at 2048 texels) nor its depth program; going back up makes them again.
        shadowMap_.clear();
    }
    stats_.shadowMapSize = shadowMap_.size();

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (overdrawStep > 0) glClearColor(0, 0, 0, 1);  // black: nothing shaded yet
    else glClearColor(bg.x, bg.y, bg.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam) return;
    stats_.lights = lights_.count();

    shaders::Variant variant;
    variant.detail = q.detail;
    variant.vertexLighting = q.vertexLighting;
    variant.overdraw = overdrawStep > 0;
    variant.dirLights = static_cast<int>(dirTo.size());
    variant.pointLights = static_cast<int>(pointPos.size());
    variant.shadowSoftness = shadows ? q.shadowSoftness : 0;
    drawList_.build({view, proj, eye, far, cam->nearClip, static_cast<float>(height)}, variant, gpu_);
    stats_.renderers = drawList_.renderers();
    stats_.programs = gpu_.programCount();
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
    if (shadows) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
    }
    glActiveTexture(GL_TEXTURE0);
    if (scaled) glBindSampler(0, scaledSampler_);
    // The lookup is moved off a surface by one and a half texels along its normal and its
    // depth by one, about as far as a texel's slope can reach on a face side-on to the sun.
    const float shadowFadeStart = q.shadowDistance * 0.8f;
    const Vec4 shadowBias(1.5f * shadowMap_.texelWorld(), shadowMap_.texelWorld() / shadowMap_.depthRange(), shadowFadeStart,
                          1.0f / std::max(q.shadowDistance - shadowFadeStart, 1e-3f));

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
                if (!dirTo.empty()) {
                    glUniform3fv(bound->dirToLight, static_cast<GLsizei>(dirTo.size()), glm::value_ptr(dirTo[0]));
                    glUniform3fv(bound->dirColor, static_cast<GLsizei>(dirColor.size()), glm::value_ptr(dirColor[0]));
                }
                if (!pointPos.empty()) {
                    glUniform4fv(bound->pointPosRange, static_cast<GLsizei>(pointPos.size()), glm::value_ptr(pointPos[0]));
                    glUniform3fv(bound->pointColor, static_cast<GLsizei>(pointColor.size()), glm::value_ptr(pointColor[0]));
                }
                if (shadows && bound->shadowMap >= 0) {
                    glUniform1i(bound->shadowMap, 1);
                    glUniformMatrix4fv(bound->shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMap_.textureMatrix()));
                    glUniform4fv(bound->shadowBias, 1, glm::value_ptr(shadowBias));
                    glUniform1f(bound->shadowSpread, 0.5f * static_cast<float>(q.shadowSoftness - 1) * shadowMap_.texel());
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
            glUniform1f(bound->countStep, overdrawStep);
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
    if (shadows) {  // the map is drawn into again next frame: never left bound where it is sampled
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }
    if (scaled) glBindSampler(0, 0);  // the screen pass and the UI sample with their textures' own filters
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
}

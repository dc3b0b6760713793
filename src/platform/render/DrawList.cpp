#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/GpuResources.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "scene/SceneObject.h"

void FrameLights::gather(const Vec3& eye, const QualityLevel& q) {
    dirTo.clear();
    dirColor.clear();
    pointPos.clear();
    pointColor.clear();
    points_.clear();
    for (Light* l : Light::active()) {
        if (l->intensity <= 0.0f) continue;
        if (l->isPoint()) {
            points_.emplace_back(glm::distance(l->transform().position(), eye), l);
        } else if (static_cast<int>(dirTo.size()) < shaders::kMaxDirectional) {
            dirTo.push_back(-glm::normalize(l->transform().forward()));
            dirColor.push_back(Vec3(l->color) * l->intensity);
        }
    }
    std::sort(points_.begin(), points_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int maxPoints = std::min(q.pixelLights, shaders::kMaxPoint);
    for (const auto& [d, l] : points_) {
        if (static_cast<int>(pointPos.size()) >= maxPoints) break;
        pointPos.emplace_back(l->transform().position(), std::max(l->range, 1e-3f));
        pointColor.push_back(Vec3(l->color) * l->intensity);
    }
}

bool DrawList::sameBatch(const Entry& a, const Entry& b) {
    if (a.program != b.program || a.mesh != b.mesh || a.transparent != b.transparent) return false;
    // Blended ones keep one draw per material, in the order they are sorted in.
    if (a.transparent) return a.material == b.material;
    return a.texture == b.texture && a.qOffset == b.qOffset && a.dist == b.dist;
}

void DrawList::build(const View& v, shaders::Variant variant, GpuResources& gpu) {
    // The view volume's side planes in view space: a point is inside while |x| <= z * tanX and
    // |y| <= z * tanY. The divisors turn "how far outside" into world units for a sphere test.
    const float tanX = 1.0f / v.proj[0][0], tanY = 1.0f / v.proj[1][1];
    const float normX = std::sqrt(1.0f + tanX * tanX), normY = std::sqrt(1.0f + tanY * tanY);
    const float nearZ = std::max(v.nearClip, 1e-3f);
    const float pixelsAtDepth1 = 0.5f * v.targetHeight * v.proj[1][1];

    // The frame's programs by shader name and texture flag: a handful, looked up once each
    // rather than once a renderer.
    struct Known {
        const std::string* shader;
        bool textured;
        ShaderProgram* program;
    };
    std::vector<Known> known;
    auto programFor = [&](const Material& mat) {
        const bool textured = mat.mainTexture != nullptr;
        for (const Known& k : known)
            if (k.textured == textured && *k.shader == mat.shader) return k.program;
        variant.textured = textured;
        // With the sun's shadow map the patches of shade that stand in for it are left out.
        ShaderProgram* prog = variant.shadowSoftness > 0 && mat.shader == "shadow" ? nullptr : gpu.program(mat.shader, variant);
        known.push_back({&mat.shader, textured, prog});
        return prog;
    };

    entries_.clear();
    uint32_t order = 0;
    for (MeshRenderer* r : MeshRenderer::active()) {
        ++order;
        GpuMesh* mesh = gpu.mesh(r->mesh);
        if (!mesh) continue;
        Material& mat = r->sharedMaterial();
        ShaderProgram* prog = programFor(mat);
        if (!prog) continue;
        const Mat4 model = r->transform().worldMatrix();
        const Vec3 centre(model[3]);
        const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        float radius = mesh->radius * scale;
        // Bent blocks move sideways, not further away, so the plain distance cut holds for them too.
        if (glm::distance(centre, v.eye) - radius > v.far) continue;
        // Off-screen renderers are not drawn. A bent one is tested where the bend puts it: its
        // centre moved by the bend at its depth, its sphere grown by how much more the bend moves
        // its far side than its centre.
        Vec3 c(v.view * Vec4(centre, 1.0f));
        if (c.z + radius < nearZ) continue;
        Vec4 qOffset(0.0f);
        float dist = 1.0f;
        if (prog->bend) {
            qOffset = mat.getVector("_QOffset");
            dist = mat.hasFloat("_Dist") ? mat.getFloat("_Dist") : 1.0f;
            const Vec2 offset(qOffset);
            const float d = std::max(dist, 0.001f);
            const float z = std::max(c.z, 0.0f);
            c.x += offset.x * (z / d) * (z / d);
            c.y += offset.y * (z / d) * (z / d);
            radius += glm::length(offset) * (2.0f * z * radius + radius * radius) / (d * d);
        }
        if ((std::abs(c.x) - c.z * tanX) / normX > radius || (std::abs(c.y) - c.z * tanY) / normY > radius) continue;
        // The coarsest level of detail whose outline stays within the allowed error at the
        // renderer's nearest point (the bend moves a shape, it hardly changes its size).
        const float pixelsPerUnit = pixelsAtDepth1 * scale / std::max(c.z - mesh->radius * scale, nearZ);
        while (mesh->coarser && mesh->coarser->outlineError * pixelsPerUnit <= kMaxOutlineErrorPixels) mesh = mesh->coarser;
        entries_.push_back({prog, &mat, mat.mainTexture.get(), mesh, qOffset, dist, mat.color * r->color, model,
                            glm::dot(centre - v.eye, centre - v.eye), mat.color.w < 0.999f, order});
    }
    auto less4 = [](const Vec4& a, const Vec4& b) {
        for (int i = 0; i < 4; ++i)
            if (a[i] != b[i]) return a[i] < b[i];
        return false;
    };
    std::sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        if (a.transparent != b.transparent) return b.transparent;  // opaque first
        if (a.program != b.program) return a.program < b.program;
        if (a.transparent) {
            if (a.material != b.material) return a.material < b.material;
        } else {
            if (a.texture != b.texture) return a.texture < b.texture;
            if (a.qOffset != b.qOffset) return less4(a.qOffset, b.qOffset);
            if (a.dist != b.dist) return a.dist < b.dist;
        }
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        // Near to far inside a batch, so hidden pixels fail the depth test before shading.
        if (a.depth != b.depth) return a.transparent ? a.depth > b.depth : a.depth < b.depth;
        return a.order < b.order;
    });
    instanceData_.resize(entries_.size() * kInstanceFloats);
    batches_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        float* out = &instanceData_[i * kInstanceFloats];
        std::copy_n(glm::value_ptr(e.model), 16, out);
        const glm::mat3 normal = glm::inverseTranspose(glm::mat3(e.model));
        std::copy_n(glm::value_ptr(normal), 9, out + 16);
        std::copy_n(glm::value_ptr(e.color), 4, out + 25);
        if (i == 0 || !sameBatch(entries_[i - 1], e))
            batches_.push_back({e.program, e.material, e.texture, e.mesh, e.qOffset, e.dist, i, 0, e.depth, e.transparent});
        ++batches_.back().count;
    }
    // Opaque batches near to far by their nearest member too, so what stands in front (the
    // street, the walls) fills the depth buffer before what it hides is shaded; blended ones
    // stay in their order after them.
    std::stable_sort(batches_.begin(), batches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
        if (a.transparent != b.transparent) return b.transparent;
        return !a.transparent && a.nearest < b.nearest;
    });
}

#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "render/Shaders.h"
#include "scene/Math.h"

struct MeshData;

// A primitive mesh's buffers on the GPU, one level of detail of its shape. Its vertex array also enables the per-instance
// attributes (model matrix at 3 to 6, normal matrix at 7 to 9, tint at 10), which the pass points
// at its instance buffer batch by batch.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    float radius = 0;  // of the bounding sphere about the origin
    Vec3 halfExtent{0.0f};  // of the bounding box about the origin
    float outlineError = 0;     // how far its outline strays from the true round one (Mesh::levels)
    GpuMesh* coarser = nullptr;  // the shape's next level of detail, null for the coarsest
    GpuMesh() = default;
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;
    ~GpuMesh();
};

// A linked program of the 3D pass and where its uniforms are (-1: not used by this variant).
struct ShaderProgram {
    unsigned id = 0;
    bool lit = false, bend = false;
    int view = -1, proj = -1, color = -1, tex = -1, ambient = -1, fogColor = -1, fog = -1, eye = -1;
    int dirToLight = -1, dirColor = -1, pointPosRange = -1, pointColor = -1;
    int qOffset = -1, dist = -1, countStep = -1;
    int shadowMap = -1, shadowMatrix = -1, shadowBias = -1, shadowSpread = -1;
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();
};

// The meshes and programs the 3D pass has asked for, made on first use under the current GL
// context and kept until clear(). An unknown mesh or a program that does not build is logged
// once and answered with null from then on.
class GpuResources {
public:
    GpuMesh* mesh(const std::string& name);
    // An unknown shader name is drawn with "lit".
    ShaderProgram* program(const std::string& shader, const shaders::Variant& variant);
    void clear();
    // Programs built (or failed) and kept.
    int programCount() const { return static_cast<int>(programs_.size()); }

private:
    std::unique_ptr<GpuMesh> upload(const MeshData& data);

    std::map<std::string, std::unique_ptr<GpuMesh>> meshes_;  // the finest level by shape name
    std::vector<std::unique_ptr<GpuMesh>> coarse_;            // the other levels
    std::map<std::string, std::unique_ptr<ShaderProgram>> programs_;
    std::set<std::string> warned_;
};

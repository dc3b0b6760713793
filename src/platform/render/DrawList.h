#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "render/Shaders.h"
#include "scene/Math.h"

class GpuResources;
class Light;
class Material;
class MeshRenderer;
struct GpuMesh;
struct QualityLevel;
struct ShaderProgram;

// The lights of a frame as the shaders take them: every directional one (up to the shaders'
// limit) and the point lights nearest the eye, up to the quality level's count.
struct FrameLights {
    std::vector<Vec3> dirTo, dirColor, pointColor;
    std::vector<Vec4> pointPos;  // position and range
    void gather(const Vec3& eye, const QualityLevel& quality);
    int count() const { return static_cast<int>(dirTo.size() + pointPos.size()); }

private:
    std::vector<std::pair<float, Light*>> points_;
};

// Renderers of one program, material and mesh, drawn as one instanced draw of `count`
// instances from `first` on.
struct DrawBatch {
    ShaderProgram* program;
    Material* material;
    GpuMesh* mesh;
    size_t first;
    size_t count;
    float nearest;  // squared distance of its nearest member from the eye
    bool transparent;
};

// What the camera sees this frame, in the order to draw it: the renderers in view and within
// the draw distance, batched by program, material and mesh, opaque batches near to far (and near
// to far inside each), blended ones after them (far to near inside each), with the instance data
// laid out batch by batch. The
// lists are kept between frames to reuse their storage.
class DrawList {
public:
    static constexpr int kInstanceFloats = 16 + 9 + 4;  // model matrix, normal matrix, tint

    struct View {
        Mat4 view, proj;
        Vec3 eye;
        float far, nearClip;
    };
    // `variant` carries the frame's quality and debug choices; the texture flag is set per material.
    void build(const View& v, shaders::Variant variant, GpuResources& gpu);

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<float>& instanceData() const { return instanceData_; }
    int renderers() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        ShaderProgram* program;
        Material* material;
        GpuMesh* mesh;
        MeshRenderer* renderer;
        Mat4 model;
        float depth;  // squared distance from the eye
    };
    std::vector<Entry> entries_;
    std::vector<DrawBatch> batches_;
    std::vector<float> instanceData_;
};

#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "render/Shaders.h"
#include "scene/Math.h"

class GpuResources;
class Light;
class Material;
class MeshRenderer;
class Texture;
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

// Renderers drawn as one instanced draw of `count` instances from `first` on: opaque ones of
// one program, texture, mesh and bend, whatever their materials' colours (each instance
// carries its material's colour times its renderer's tint); blended ones of one material.
struct DrawBatch {
    ShaderProgram* program;
    Material* material;     // the first member's; its texture and bend stand for the batch
    const Texture* texture;  // null: plain colour
    GpuMesh* mesh;
    Vec4 qOffset;  // the bend's, for a bend program
    float dist;
    size_t first;
    size_t count;
    float nearest;  // squared distance of its nearest member from the eye
    bool transparent;
};

// What the camera sees this frame, in the order to draw it: the renderers in view and within
// the draw distance, batched (see DrawBatch), opaque batches near to far (and near to far inside
// each), blended ones after them (far to near inside each), with the instance data laid out
// batch by batch. The lists are kept between frames to reuse their storage.
class DrawList {
public:
    static constexpr int kInstanceFloats = 16 + 9 + 4;  // model matrix, normal matrix, colour

    struct View {
        Mat4 view, proj;
        Vec3 eye;
        float far, nearClip;
        float targetHeight;  // pixels, for the level of detail a renderer is drawn at
    };
    // A round shape is drawn at a coarser level of detail while its outline moves by at most
    // this much (pixels of the 3D pass's target) for it.
    static constexpr float kMaxOutlineErrorPixels = 0.5f;
    // `variant` carries the frame's quality and debug choices; the texture flag is set per
    // material. With a shadow map (variant.shadowSoftness) the "shadow" patches are not drawn.
    void build(const View& v, shaders::Variant variant, GpuResources& gpu);

    const std::vector<DrawBatch>& batches() const { return batches_; }
    const std::vector<float>& instanceData() const { return instanceData_; }
    int renderers() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        ShaderProgram* program;
        Material* material;
        const Texture* texture;
        GpuMesh* mesh;
        Vec4 qOffset;
        float dist;
        Vec4 color;  // the material's times the renderer's
        Mat4 model;
        float depth;  // squared distance from the eye
        bool transparent;
        uint32_t order;  // place among the enabled renderers: equal keys keep it, never heap order
    };
    // Whether two entries go into one draw.
    static bool sameBatch(const Entry& a, const Entry& b);
    std::vector<Entry> entries_;
    std::vector<DrawBatch> batches_;
    std::vector<float> instanceData_;
};

#pragma once
#include <cstddef>
#include <vector>

#include "scene/Math.h"

class GpuResources;
struct GpuMesh;
struct QualityLevel;

// The sun's shadow map: one depth pass, as the sun sees them, of the renderers that cast
// shadows (castShadows, opaque, lit) over the part of the world the camera sees up to the
// quality level's shadow distance, as far as something there takes light. The map is square, `shadowResolution` texels a side, and
// drawn with an orthographic view along the sun's rays; receivers look their point up in it
// through textureMatrix(). Casters that can shade nothing in that part are not drawn, and
// round shapes are drawn at the coarsest level of detail the shadow's soft edge hides.
//
// The map's footprint keeps its size while the view's direction holds and moves in whole
// texels, so a shadow's edge does not crawl as the camera follows the hero. The world bends
// only where it is drawn (the "bend" shader moves what the eye sees, not where things are),
// and both the casters and the receivers' lookups use the unbent world, so they agree.
class ShadowMap {
public:
    struct View {
        Mat4 view, proj;  // the camera's
        float nearClip;
        Vec3 toSun;       // unit, from the ground towards the sun
    };

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // Draws the map for this frame (leaves its framebuffer bound; the caller binds its own).
    // False when the level has no shadow map or the map cannot be made: the frame is then drawn
    // without it.
    bool draw(const View& v, const QualityLevel& quality, GpuResources& gpu);
    // Drops the GL objects (call with the context current, before it goes).
    void clear();

    unsigned texture() const { return texture_; }
    // World to the map: x and y its texture coordinates, z the depth it compares.
    const Mat4& textureMatrix() const { return textureMatrix_; }
    // One texel in texture coordinates (1 / the side) and in world units.
    float texel() const { return size_ > 0 ? 1.0f / static_cast<float>(size_) : 0.0f; }
    float texelWorld() const { return texelWorld_; }
    // How far the map reaches along the sun's rays, world units (its depth range).
    float depthRange() const { return depthRange_; }
    int casters() const { return casterCount_; }
    int triangles() const { return triangles_; }
    // The map's side in texels while one is kept, else 0.
    int size() const { return size_; }

private:
    bool ensure(int size);
    unsigned program();

    struct Caster {
        GpuMesh* mesh;
        Mat4 model;
    };
    struct Candidate {
        GpuMesh* mesh;
        Mat4 model;
        Vec3 c, e;  // its box in the sun's axes: centre and half extents
    };
    unsigned fbo_ = 0, texture_ = 0, program_ = 0, instanceBuffer_ = 0;
    int lightViewProj_ = -1;
    bool programFailed_ = false;
    int size_ = 0;
    size_t instanceCapacity_ = 0;
    Mat4 textureMatrix_{1.0f};
    float texelWorld_ = 0, depthRange_ = 1;
    int casterCount_ = 0, triangles_ = 0;
    std::vector<Candidate> candidates_;
    std::vector<Caster> casters_;
    std::vector<float> instanceData_;
};

#pragma once
#include <cstddef>

#include "render/DrawList.h"
#include "render/GpuResources.h"
#include "render/RenderStats.h"
#include "render/ShadowMap.h"

// The 3D pass of a frame: the main camera's view of the mesh renderers, batched by the draw list
// (opaque near to far, blended far to near), drawn instanced into the bound framebuffer, lit by
// directional and point lights, shaded from the sun by its shadow map at the levels that have
// one (ShadowMap, drawn first), and fogged towards the far plane. Owns the meshes and programs
// on the GPU, the instance buffer and the per-frame lists (kept to reuse their storage).
class ScenePass {
public:
    ScenePass() = default;
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Makes the pass's own GL objects (with the context current).
    void init();
    // Drops every GL object (call with the context current, before it goes).
    void clear();

    // Clears the bound framebuffer (`width` x `height`, viewport set) and draws. With
    // `overdrawStep` above 0 every fragment adds that grey instead of its colour (the overdraw
    // view). `scaled`: the target is drawn below the window's size.
    void draw(int width, int height, bool scaled, float overdrawStep);
    const RenderStats& stats() const { return stats_; }

private:
    GpuResources gpu_;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    // How the pass samples textures at the levels drawn below full scale: from the nearest mip
    // level rather than a blend of two (a software rasteriser fetches half the texels; the
    // scale-up into the window blurs more than the difference).
    unsigned scaledSampler_ = 0;
    RenderStats stats_;
    FrameLights lights_;
    DrawList drawList_;
    ShadowMap shadowMap_;
};

#pragma once
#include <cstdint>

// Counts of the last drawn frame.
struct RenderStats {
    int renderers = 0;   // mesh renderers drawn (in view and within the draw distance)
    int drawCalls = 0;   // instanced draws (see DrawBatch)
    int triangles = 0;   // submitted by those draws, back faces included
    int lights = 0;      // lights used
    int shadowCasters = 0;    // renderers drawn into the sun's shadow map (0 without one)
    int shadowTriangles = 0;  // and their triangles
    int programs = 0;         // shader programs the 3D pass has built and keeps
    int shadowMapSize = 0;    // the side of the sun's shadow map kept (0 without one)
};

// What the debug view counts: fragments shaded by the 3D pass (those that pass the depth test in
// the pass's own order), over the pixels of its target.
struct OverdrawStats {
    int pixels = 0;           // of the 3D pass's target
    int64_t fragments = 0;    // shaded, summed over the pixels (counts stop at 255 a pixel)
    int covered = 0;          // pixels shaded at least once
    int twoOrMore = 0;        // pixels shaded more than once
    int maxPerPixel = 0;
    double perPixel() const { return pixels ? static_cast<double>(fragments) / pixels : 0.0; }
    double perCovered() const { return covered ? static_cast<double>(fragments) / covered : 0.0; }

    // Reads the counts back from the bound framebuffer (`width` x `height`), which the 3D pass
    // cleared to black before every fragment added `step` to red.
    static OverdrawStats count(int width, int height, float step);
};

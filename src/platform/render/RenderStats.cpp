/*
 * Turns the red channel of the overdraw view back into fragment counts per pixel and sums them up.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>

#include "render/RenderStats.h"

OverdrawStats OverdrawStats::count(int width, int height, float step) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    OverdrawStats o;
    o.pixels = width * height;
    const float unit = step * 255.0f;
    for (size_t i = 0; i < px.size(); i += 4) {
        // With a step of 1/16, unit is 15.94: a red byte of 48 gives 3.01, so 3.
        const int n = static_cast<int>(std::lround(px[i] / unit));
        o.fragments += n;
        if (n > 0) ++o.covered;
        if (n > 1) ++o.twoOrMore;
        o.maxPerPixel = std::max(o.maxPerPixel, n);
    }
    return o;
}

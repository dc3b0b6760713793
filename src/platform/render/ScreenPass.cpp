/*
 * Draws a texture over the whole viewport of the bound framebuffer: as a plain copy, as an overlay
 * blended by alpha, or with its edges smoothed. Each drawing call gets its shader from program(),
 * which builds it on first use, then goes through begin(), pass() and end(). pass() relies on the
 * texture, vertex array and render state that begin() set, so the order matters. The GL objects
 * are kept from call to call until clear(), and all of this needs the context current.
 */
#include "render/ScreenPass.h"

#include <string>

#include <epoxy/gl.h>

#include "log/Log.h"
#include "render/ShaderCompile.h"

namespace {
// The corners come from gl_VertexID alone, so no vertex buffer is needed: vertices 0, 1, 2 and 3
// give (0,0), (1,0), (1,1) and (0,1), which times 2 minus 1 become the clip-space corners.
constexpr const char* kVertex = R"GLSL(#version 330 core
// A fan of four corners over the viewport, the texture's corners on its corners. A software
// rasteriser (llvmpipe) takes a fan of four (not a strip) for the rectangle it is and, when it
// only samples a texture in the window's byte order at its interpolated coordinates into a
// framebuffer without a depth buffer, fills it row by row by a fast path of its own.
out vec2 vUv;
void main() {
    vec2 corner = vec2(gl_VertexID == 1 || gl_VertexID == 2 ? 1.0 : 0.0, gl_VertexID >= 2 ? 1.0 : 0.0);
    vUv = corner;
    // Halfway into the depth range: between the smoothing's marks (see smooth()).
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)GLSL";

// Has no version line of its own, since program() puts that and the defines in front. The edge
// threshold is the larger of a fixed and a relative one: with a brightest luma of 0.8 a contrast
// of 0.1 is needed, with 0.3 the fixed 0.0625 applies. They meet at 0.5.
constexpr const char* kFragment = R"GLSL(
uniform sampler2D uFrame;
uniform vec2 uTexel;   // one texel of uFrame in texture coordinates
in vec2 vUv;
out vec4 fragColor;

#ifdef SMOOTH
// Edges are found and followed in luma, as the eye sees them.
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 uv) { return textureLod(uFrame, uv, 0.0).rgb; }
// A texel, the border's own beyond the border (as the filtered samples clamp to the edge).
vec3 fetch(ivec2 t, ivec2 size) { return texelFetch(uFrame, clamp(t, ivec2(0), size - 1), 0).rgb; }

// Contrast below this (absolute, or relative to the brightest neighbour) is not an edge.
const float kEdgeMin = 1.0 / 16.0;
const float kEdgeRelative = 1.0 / 8.0;
// How far along an edge the samples reach, in texels, and how strongly a faint edge's
// direction is kept from blowing up.
const float kSpan = 8.0;
const float kReduceMul = 1.0 / 8.0;
const float kReduceMin = 1.0 / 128.0;
#endif

void main() {
#ifndef SMOOTH
    fragColor = texture(uFrame, vUv);
#else
    vec2 uv = vUv;
    // The pixel and its diagonal neighbours fetched whole (unfiltered fetches cost a software
    // rasteriser far less than filtered ones), named as if rows ran downwards (n: y - 1,
    // s: y + 1); the direction below needs only the names to agree with the offsets.
    ivec2 size = textureSize(uFrame, 0);
    ivec2 texel = ivec2(uv * vec2(size));
    vec3 centre = texelFetch(uFrame, texel, 0).rgb;
    float nw = luma(fetch(texel + ivec2(-1, -1), size));
    float ne = luma(fetch(texel + ivec2(1, -1), size));
    float sw = luma(fetch(texel + ivec2(-1, 1), size));
    float se = luma(fetch(texel + ivec2(1, 1), size));
    float m = luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(kEdgeMin, hi * kEdgeRelative)) {
        fragColor = vec4(centre, 1.0);
#ifdef MARK
        gl_FragDepth = 1.0;
#endif
        return;
    }
#ifdef MARK
    // An edge: the smoothing pass after this one shades it.
    fragColor = vec4(centre, 1.0);
    gl_FragDepth = 0.0;
    return;
#endif
    // Along the edge: at right angles to the luma gradient of the four neighbours.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.25 * kReduceMul, kReduceMin);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-kSpan), vec2(kSpan)) * uTexel;
    vec3 near = 0.5 * (at(uv + dir * (1.0 / 3.0 - 0.5)) + at(uv + dir * (2.0 / 3.0 - 0.5)));
    vec3 wide = near * 0.5 + 0.25 * (at(uv - dir * 0.5) + at(uv + dir * 0.5));
    float w = luma(wide);
    fragColor = vec4((w < lo || w > hi) ? near : wide, 1.0);
#endif
}
)GLSL";

}  // namespace

ScreenPass::~ScreenPass() { clear(); }

// Every id goes back to 0, so a second call does nothing and a later draw builds the objects anew.
// Resetting a Program also forgets `failed`, which gives a broken shader another try.
void ScreenPass::clear() {
    for (Program* p : {&plain_, &smooth_, &mark_}) {
        if (p->id) glDeleteProgram(p->id);
        *p = {};
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    vao_ = 0;
    if (nearest_) glDeleteSamplers(1, &nearest_);
    nearest_ = 0;
}

ScreenPass::Program* ScreenPass::program(Kind kind) {
    Program& p = kind == Kind::Plain ? plain_ : kind == Kind::Smooth ? smooth_ : mark_;
    // Built or failed, the outcome is settled by the first call; after that this is only a lookup.
    if (p.id || p.failed) return p.id ? &p : nullptr;
    std::string error;
    const bool smooth = kind != Kind::Plain;
    // The version line has to come before everything else in GLSL, so the defines follow it. Mark
    // gets both SMOOTH and MARK, because its code sits inside the SMOOTH branch and shares the
    // edge test with it.
    const std::string fragment =
        std::string("#version 330 core\n") + (smooth ? "#define SMOOTH 1\n" : "") + (kind == Kind::Mark ? "#define MARK 1\n" : "") + kFragment;
    const GLuint vs = shaders::compileStage(GL_VERTEX_SHADER, kVertex, error);
    // Skipped when the vertex stage failed, so `error` still holds that stage's log.
    const GLuint fs = vs ? shaders::compileStage(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (vs && fs) {
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
        glLinkProgram(p.id);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
            error = log;
            glDeleteProgram(p.id);
            p.id = 0;
        }
    }
    // The program no longer needs the shader objects once linked; GL frees a deleted shader when
    // the program it is attached to goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!p.id) {
        Log::line(std::string("Screen pass") + (kind == Kind::Smooth ? " with edge smoothing" : kind == Kind::Mark ? " marking edges" : "") +
                  " does not build: " + error);
        // Remembered so that a broken shader is logged once instead of being compiled again for
        // every frame.
        p.failed = true;
        return nullptr;
    }
    // A variant that does not use uTexel may report -1 for it, and GL ignores a uniform set at -1,
    // so pass() can set both without asking.
    p.frame = glGetUniformLocation(p.id, "uFrame");
    p.texel = glGetUniformLocation(p.id, "uTexel");
    return &p;
}

// Switches off whatever could hide or alter part of the rectangle. The earlier state is not put
// back: after end() these tests are still off and the viewport is still the target's.
void ScreenPass::begin(unsigned texture, int toWidth, int toHeight) {
    glViewport(0, 0, toWidth, toHeight);
    // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
    if (!vao_) glGenVertexArrays(1, &vao_);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
}

void ScreenPass::pass(const Program& p, int width, int height) {
    glUseProgram(p.id);
    glUniform1i(p.frame, 0);
    // The size is that of the source texture, not of the target, as the smoothing steps in source
    // texels.
    glUniform2f(p.texel, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void ScreenPass::end() {
    glBindVertexArray(0);
    glUseProgram(0);
}

void ScreenPass::copy(unsigned texture, int width, int height, int toWidth, int toHeight) {
    Program* p = program(Kind::Plain);
    begin(texture, toWidth, toHeight);
    if (p) {
        // Texel for pixel, the nearest texel is the exact one (and the rasteriser's plain copy).
        const bool same = width == toWidth && height == toHeight;
        // A sampler object overrides the texture's own filtering on its unit. It is unbound after
        // the draw, or it would go on to affect whatever is bound to unit 0 next.
        if (same) glBindSampler(0, nearestSampler());
        pass(*p, width, height);
        if (same) glBindSampler(0, 0);
    }
    end();
}

void ScreenPass::layOver(unsigned texture, int width, int height) {
    Program* p = program(Kind::Plain);
    begin(texture, width, height);
    if (p) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // The source colour already carries its alpha, so only the destination is scaled: a source
        // of 0.3 with alpha 0.5 over 0.8 gives 0.3 + 0.8 * 0.5 = 0.7.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindSampler(0, nearestSampler());
        pass(*p, width, height);
        glBindSampler(0, 0);
        glDisable(GL_BLEND);
    }
    end();
}

unsigned ScreenPass::nearestSampler() {
    if (!nearest_) {
        glGenSamplers(1, &nearest_);
        glSamplerParameteri(nearest_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(nearest_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(nearest_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return nearest_;
}

void ScreenPass::smooth(unsigned texture, int width, int height, int toWidth, int toHeight) {
    Program* p = program(Kind::Smooth);
    if (!p) {
        copy(texture, width, height, toWidth, toHeight);  // unsmoothed rather than nothing
        return;
    }
    begin(texture, toWidth, toHeight);
    // Two passes: the first writes every pixel as it is and marks the edges in the depth buffer
    // (0 there, 1 elsewhere); the second, the smoothing itself, lies between the two, so the
    // depth test passes it only on the marked pixels. A software rasteriser shades a pixel's
    // whole shader even where a branch skips most of it, but not a group of pixels that all
    // fail the depth test; edges are a small part of the picture. Without a depth buffer the
    // second pass smooths every pixel, as one pass would.
    if (Program* mark = program(Kind::Mark)) {
        // Needed even though GL_ALWAYS lets every pixel through: with the depth test off, GL
        // writes no depth and the marks would be lost.
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_ALWAYS);
        pass(*mark, width, height);
        // The second pass must leave the marks alone. With the default depth range the rectangle
        // lies at 0.5, so GL_GREATER passes it over a 0 (an edge) and rejects it over a 1.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_GREATER);
        pass(*p, width, height);
        // Back to GL's default mask and comparison; with the mask left off, a later depth clear
        // would have no effect.
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glDisable(GL_DEPTH_TEST);
    } else {
        // begin() left the depth test off, so this shades every pixel and the shader's own edge
        // test returns the flat ones unchanged.
        pass(*p, width, height);
    }
    end();
}

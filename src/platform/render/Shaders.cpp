/*
 * Puts together the GLSL for the scene's materials and for the depth-only drawing of the shadow
 * map. A material's source is a header of defines, worked out from its name and variant, followed
 * by the shared lighting function and the body of the stage. The defines choose what each body
 * declares and where light is computed: wholly per vertex, split between the stages, or per pixel.
 * Both stages of a program must be made from the same name and variant, because the outputs of one
 * and the inputs of the other depend on the same defines.
 */
#include "render/Shaders.h"

#include <algorithm>

#include <fmt/format.h>

namespace {
// Turns a material name and a variant into the version line and the defines. The wishes in the
// variant are narrowed first: an unlit name gets no LIT, shadows or point lights whatever it asks
// for.
std::string header(const std::string& name, const shaders::Variant& v) {
    std::string h = "#version 330 core\n";
    // "shadow" lies on the street: it bends with it and takes no light (a patch of shade).
    const bool lit = shaders::isLit(name);
    // The overdraw view returns before any shading, so it has no use for the shadow map.
    const bool shadows = lit && v.shadowSoftness > 0 && !v.overdraw;
    if (shaders::bends(name)) h += "#define BEND 1\n";
    if (lit) h += "#define LIT 1\n";
    // The shadow darkens the sun's light pixel by pixel, so that light is not worked out per vertex.
    const bool vertexLighting = v.vertexLighting && !shadows;
    // A softness of 5 becomes 3. The shader only tells 1 (a single lookup) from the rest (four
    // lookups); how far apart the four lie comes from uShadowSpread.
    if (shadows) h += fmt::format("#define SHADOWS 1\n#define SHADOW_SOFTNESS {}\n", std::clamp(v.shadowSoftness, 1, 3));
    if (vertexLighting) h += "#define VERTEX_LIGHT 1\n";
    if (v.textured) h += "#define TEXTURED 1\n";
    if (v.overdraw) h += "#define OVERDRAW 1\n";
    const int points = std::clamp(v.pointLights, 0, shaders::kMaxPoint);
    if (points > 0 && lit) h += "#define POINT_LIGHTS 1\n";
    // The cheapest case, where the vertex stage multiplies the light into the colour and the
    // fragment stage needs no normal. It holds only if nothing is left to add per pixel: point
    // lights and the highlights of detail 2 are both worked out there. With 3 point lights, for
    // example, the directional part is still done per vertex, but travels separately in vLight.
    if (vertexLighting && points == 0 && v.detail < 2 && lit) h += "#define LIGHT_IN_VERTEX 1\n";
    // The arrays keep their full MAX size while the loops run to the clamped COUNT, so a loop
    // cannot pass the end of its array, and a count of 0 leaves the array declaration valid.
    h += fmt::format("#define DETAIL {}\n#define MAX_DIR {}\n#define MAX_POINT {}\n#define DIR_COUNT {}\n#define POINT_COUNT {}\n", v.detail,
                     shaders::kMaxDirectional, shaders::kMaxPoint, std::clamp(v.dirLights, 0, shaders::kMaxDirectional), points);
    return h;
}

// Ambient (with the sky-above, ground-below shading from detail 1) and the directional lights'
// diffuse part, for a unit normal. Shared by both stages: per vertex at the cheap levels, per
// pixel otherwise. Directional light is constant over a flat face, so per vertex it is exact
// on boxes and planes and all but exact on the round shapes.
constexpr const char* kDirectional = R"GLSL(
#ifdef LIT
uniform vec3 uAmbient;
uniform vec3 uDirToLight[MAX_DIR];
uniform vec3 uDirColor[MAX_DIR];

// `sun`: how much of the first directional light (the sun) reaches the point, 0 in its shadow.
vec3 ambientAndDirectional(vec3 n, float sun) {
    vec3 light = uAmbient;
#if DETAIL >= 1
    light *= mix(0.55, 1.15, n.y * 0.5 + 0.5);  // sky above, ground below
#endif
    for (int i = 0; i < DIR_COUNT; ++i) light += uDirColor[i] * (max(dot(n, uDirToLight[i]), 0.0) * (i == 0 ? sun : 1.0));
    return light;
}
#endif
)GLSL";

// Each instance brings its model matrix in locations 3 to 6, its normal matrix in 7 to 9 and its
// colour in 10. The bend grows with the square of the depth: with _Dist 50, a point at depth 100
// has k = 2 and moves by 4 times _QOffset. It moves the view position only, so lighting and the
// shadow lookup use the unbent world position. Fog from 20 to 120 gives 0.5 at depth 70.
constexpr const char* kVertex = R"GLSL(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;

uniform mat4 uView;
uniform mat4 uProj;
#ifdef BEND
uniform vec4 _QOffset;
uniform float _Dist;
#endif

uniform vec4 uColor;
uniform vec2 uFog;  // start, end (view depth)

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;  // the material's colour times the renderer's tint (lit already with LIGHT_IN_VERTEX)
out float vFog;   // 0 at the fog's start, 1 at its end, beyond them outside: linear in depth, so
                  // interpolating it is exact and a fragment only clamps it
#if defined(LIT) && defined(VERTEX_LIGHT) && !defined(LIGHT_IN_VERTEX)
out vec3 vLight;
#endif
#ifdef SHADOWS
uniform mat4 uShadowMatrix;  // world to the map's texture coordinates and depth
uniform vec4 uShadowBias;    // along the normal (world units), depth, fade start and 1 / its span (view depth)
out vec3 vShadow;            // where the point lies in the map: linear in the world, so interpolating it is exact
out float vShadowFade;       // 0 where the map's shadow is whole, 1 where it has faded out
#endif

void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPos, 1.0);
    vec4 view = uView * world;
#ifdef BEND
    float k = max(view.z, 0.0) / max(_Dist, 0.001);
    view.xy += _QOffset.xy * (k * k);
#endif
    gl_Position = uProj * view;
    vWorldPos = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv;
    vColor = uColor * iColor;
    vFog = (view.z - uFog.x) / max(uFog.y - uFog.x, 1e-3);
#ifdef SHADOWS
    // Looked up a little off the surface, towards its outside, so a face never shades itself.
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * uShadowBias.x, 1.0)).xyz;
    vShadow.z -= uShadowBias.y;
    vShadowFade = (view.z - uShadowBias.z) * uShadowBias.w;
#endif
#ifdef LIGHT_IN_VERTEX
    vColor.rgb *= ambientAndDirectional(normalize(vNormal), 1.0);
#elif defined(LIT) && defined(VERTEX_LIGHT)
    vLight = ambientAndDirectional(normalize(vNormal), 1.0);
#endif
}
)GLSL";

// A face turned from the sun may take `sun` as 1.0, because its diffuse term is 0 anyway and its
// highlight is skipped. A point light fades to nothing at its range, the w of uPointPosRange: at
// half of it `fall` is 0.5, so the diffuse part keeps a quarter and the highlight half. The 1e-4
// avoids a division by zero at the light itself. Fog changes the colour but leaves the alpha
// alone.
constexpr const char* kFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vFog;
#if defined(LIT) && defined(VERTEX_LIGHT) && !defined(LIGHT_IN_VERTEX)
in vec3 vLight;
#endif

uniform sampler2D uMainTex;
uniform vec3 uFogColor;
#ifdef LIT
uniform vec3 uEye;
uniform vec4 uPointPosRange[MAX_POINT];
uniform vec3 uPointColor[MAX_POINT];
#endif

out vec4 fragColor;
#ifdef OVERDRAW
uniform float uCountStep;
#endif
#ifdef SHADOWS
uniform highp sampler2DShadow uShadowMap;  // compared with the depth and blended over 2 x 2 texels by the sampler
uniform float uShadowSpread;               // the lookups' distance from the point, in texture coordinates
in vec3 vShadow;
in float vShadowFade;

// How much of the sun reaches this pixel. Each lookup already blends the answers of the four
// nearest texels; four of them half a texel from the point cover 3 x 3 texels, a texel from it
// 4 x 4 (their squares tile it), so the edge softens at the cost of four lookups either way.
float sunLight() {
#if SHADOW_SOFTNESS == 1
    float lit = texture(uShadowMap, vShadow);
#else
    float lit = 0.25 * (texture(uShadowMap, vec3(vShadow.xy + vec2(-uShadowSpread, -uShadowSpread), vShadow.z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(uShadowSpread, -uShadowSpread), vShadow.z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(-uShadowSpread, uShadowSpread), vShadow.z)) +
                        texture(uShadowMap, vec3(vShadow.xy + vec2(uShadowSpread, uShadowSpread), vShadow.z)));
#endif
    return mix(lit, 1.0, clamp(vShadowFade, 0.0, 1.0));
}
#endif

// The highlight's x^32 by five squarings: pow() is a log and an exp, which a software
// rasteriser works out by series for every pixel.
float pow32(float x) {
    x *= x;
    x *= x;
    x *= x;
    x *= x;
    return x * x;
}

void main() {
#ifdef OVERDRAW
    fragColor = vec4(uCountStep);
    return;
#endif
#ifdef TEXTURED
    vec4 base = texture(uMainTex, vUv) * vColor;
#else
    vec4 base = vColor;
#endif
    vec3 rgb = base.rgb;
#if defined(LIT) && !defined(LIGHT_IN_VERTEX)
    vec3 n = normalize(vNormal);
#ifdef SHADOWS
    // Faces turned away from the sun take none of it: only the others look it up.
    float sun = DIR_COUNT > 0 && dot(n, uDirToLight[0]) > 0.0 ? sunLight() : 1.0;
#else
    float sun = 1.0;
#endif
#ifdef VERTEX_LIGHT
    vec3 light = vLight;
#else
    vec3 light = ambientAndDirectional(n, sun);
#endif
    vec3 specular = vec3(0.0);
#if DETAIL >= 2
    vec3 toEye = normalize(uEye - vWorldPos);
    for (int i = 0; i < DIR_COUNT; ++i)
        if (dot(n, uDirToLight[i]) > 0.0)
            specular += uDirColor[i] * pow32(max(dot(n, normalize(uDirToLight[i] + toEye)), 0.0)) * (0.25 * (i == 0 ? sun : 1.0));
#endif
#ifdef POINT_LIGHTS
    for (int i = 0; i < POINT_COUNT; ++i) {
        vec3 to = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(to);
        float fall = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        vec3 l = to / max(dist, 1e-4);
        float d = max(dot(n, l), 0.0) * fall * fall;
        light += uPointColor[i] * d;
#if DETAIL >= 2
        if (d > 0.0) specular += uPointColor[i] * pow32(max(dot(n, normalize(l + toEye)), 0.0)) * 0.25 * fall;
#endif
    }
#endif
    rgb = rgb * light + specular;
#endif
    fragColor = vec4(mix(rgb, uFogColor, clamp(vFog, 0.0, 1.0)), base.a);
}
)GLSL";
}  // namespace

namespace {
// The positions and model matrices have the same locations as in the main vertex shader, so the
// same buffers' layout serves both. There is no bend here, which agrees with the main shader
// looking up its shadow from the unbent position.
constexpr const char* kDepthVertex = R"GLSL(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0)); }
)GLSL";
// Writes no colour; the rasteriser stores the depth by itself.
constexpr const char* kDepthFragment = R"GLSL(#version 330 core
void main() {}
)GLSL";
}  // namespace

// These two sources carry their own version line and do not go through header(), so no variant
// changes them.
std::string shaders::depthVertexSource() { return kDepthVertex; }
std::string shaders::depthFragmentSource() { return kDepthFragment; }

// Every name but these two counts as lit, including "bend" and any name not known here.
bool shaders::isLit(const std::string& name) { return name != "unlit" && name != "shadow"; }
// Independent of isLit(): "bend" is bent and lit, "shadow" is bent and unlit.
bool shaders::bends(const std::string& name) { return name == "bend" || name == "shadow"; }

// Clears the settings that make no difference to an unlit material. Two variants that differ only
// in lights or shadows then come out equal and yield the same source, so one program can serve
// both. Detail, texture and overdraw pass through as they are.
shaders::Variant shaders::usedBy(const std::string& name, const Variant& variant) {
    if (isLit(name)) return variant;
    Variant v = variant;
    v.vertexLighting = false;
    v.dirLights = 0;
    v.pointLights = 0;
    v.shadowSoftness = 0;
    return v;
}

// The order is fixed: the header must open the source with its version line, and
// ambientAndDirectional() has to be declared before the main() that calls it.
std::string shaders::vertexSource(const std::string& name, const Variant& v) { return header(name, v) + kDirectional + kVertex; }
std::string shaders::fragmentSource(const std::string& name, const Variant& v) {
    // The fragment stage needs the directional part only when it lights per pixel, but the
    // uniforms it declares are the same either way.
    return header(name, v) + kDirectional + kFragment;
}

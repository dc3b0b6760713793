#include "render/Shaders.h"

#include <fmt/format.h>

namespace {
std::string header(const std::string& name) {
    std::string h = "#version 330 core\n";
    if (name == "bend") h += "#define BEND 1\n";
    if (name != "unlit") h += "#define LIT 1\n";
    h += fmt::format("#define MAX_DIR {}\n#define MAX_POINT {}\n", shaders::kMaxDirectional, shaders::kMaxPoint);
    return h;
}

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

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDepth;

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
    vColor = iColor;
    vDepth = view.z;
}
)GLSL";

constexpr const char* kFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDepth;

uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end (view depth)
#ifdef LIT
uniform int uDetail;
uniform vec3 uEye;
uniform int uDirCount;
uniform vec3 uDirToLight[MAX_DIR];
uniform vec3 uDirColor[MAX_DIR];
uniform int uPointCount;
uniform vec4 uPointPosRange[MAX_POINT];
uniform vec3 uPointColor[MAX_POINT];
#endif

out vec4 fragColor;

void main() {
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
    vec3 rgb = base.rgb;
#ifdef LIT
    vec3 n = normalize(vNormal);
    vec3 ambient = uAmbient;
    if (uDetail >= 1) ambient *= mix(0.55, 1.15, n.y * 0.5 + 0.5);  // sky above, ground below
    vec3 light = ambient;
    vec3 spec = vec3(0.0);
    vec3 toEye = normalize(uEye - vWorldPos);
    for (int i = 0; i < uDirCount; ++i) {
        float d = max(dot(n, uDirToLight[i]), 0.0);
        light += uDirColor[i] * d;
        if (uDetail >= 2 && d > 0.0)
            spec += uDirColor[i] * pow(max(dot(n, normalize(uDirToLight[i] + toEye)), 0.0), 32.0) * 0.25;
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 to = uPointPosRange[i].xyz - vWorldPos;
        float dist = length(to);
        float fall = clamp(1.0 - dist / uPointPosRange[i].w, 0.0, 1.0);
        vec3 l = to / max(dist, 1e-4);
        float d = max(dot(n, l), 0.0) * fall * fall;
        light += uPointColor[i] * d;
        if (uDetail >= 2 && d > 0.0) spec += uPointColor[i] * pow(max(dot(n, normalize(l + toEye)), 0.0), 32.0) * 0.25 * fall;
    }
    rgb = rgb * light + spec;
#endif
    float fog = clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    fragColor = vec4(mix(rgb, uFogColor, fog), base.a);
}
)GLSL";
}  // namespace

std::string shaders::vertexSource(const std::string& name) { return header(name) + kVertex; }
std::string shaders::fragmentSource(const std::string& name) { return header(name) + kFragment; }

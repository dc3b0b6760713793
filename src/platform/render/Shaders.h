#pragma once
#include <string>

// GLSL 3.30 sources of the drawing pass. One vertex and one fragment source serve every shader
// name; a few defines pick the variant ("lit", "unlit", "bend") and the quality level's work.
//
// The block shader "bend" curves the level away from the eye the way a curved-world runner does:
// with z the view depth of a vertex (distance ahead of the eye, left-handed view, +z forward),
//     view.xy += _QOffset.xy * (max(z, 0) / _Dist)^2
// so a vertex at depth _Dist moves by exactly _QOffset, one at twice the depth by four times
// _QOffset, and the ground under the hero (small z) stays put. _Dist below 0.001 counts as 0.001.
namespace shaders {
// What a program is built for, besides its shader name: the quality level's detail (0 to 2),
// whether ambient and directional light are worked out per vertex (point lights stay per
// pixel), whether the material has a texture to sample (otherwise it counts as white) and how
// many directional and point lights are lit this frame. With light per vertex and neither point
// lights nor highlights, the vertex stage lights the colour and a fragment only samples and fogs
// it. The light counts are constants of a program rather than uniforms: its loops over the
// lights unroll and read each light's uniforms at a fixed place, where a software rasteriser
// reads an array at a varying index once for every pixel of its vectors (a scene keeps its
// counts from frame to frame, so this builds a new program only when a light comes or goes).
struct Variant {
    int detail = 1;
    bool vertexLighting = false;
    bool textured = true;
    int dirLights = 1;    // up to kMaxDirectional
    int pointLights = 0;  // up to kMaxPoint
    bool overdraw = false;  // debug view: every shaded fragment adds uCountStep, nothing else
    // The sun's shadow map: 0 without one, else how soft its edge is (QualityLevel::
    // shadowSoftness). The first directional light is the sun; with a map its light is worked
    // out per pixel whatever vertexLighting says.
    int shadowSoftness = 0;
};
// Whether a shader takes the lights ("unlit" and "shadow" do not) and whether it bends with the
// street ("bend", and "shadow", the shade that lies on it).
bool isLit(const std::string& shaderName);
bool bends(const std::string& shaderName);
// The variant with what the shader does not use left out: a shader that takes no light is the
// same program whatever the lights, so one program serves every light count.
Variant usedBy(const std::string& shaderName, const Variant& variant);
std::string vertexSource(const std::string& shaderName, const Variant& variant);
std::string fragmentSource(const std::string& shaderName, const Variant& variant);
// The shadow map's depth pass: the casters' depth as the sun sees them, nothing else.
std::string depthVertexSource();
std::string depthFragmentSource();
constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;
}  // namespace shaders

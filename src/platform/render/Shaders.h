#pragma once
#include <string>

// GLSL 3.30 sources of the drawing pass. One vertex and one fragment source serve every shader
// name; a few defines pick the variant ("lit", "unlit", "bend").
//
// The block shader "bend" curves the level away from the eye the way a curved-world runner does:
// with z the view depth of a vertex (distance ahead of the eye, left-handed view, +z forward),
//     view.xy += _QOffset.xy * (max(z, 0) / _Dist)^2
// so a vertex at depth _Dist moves by exactly _QOffset, one at twice the depth by four times
// _QOffset, and the ground under the hero (small z) stays put. _Dist below 0.001 counts as 0.001.
namespace shaders {
std::string vertexSource(const std::string& shaderName);
std::string fragmentSource(const std::string& shaderName);
constexpr int kMaxDirectional = 4;
constexpr int kMaxPoint = 8;
}  // namespace shaders

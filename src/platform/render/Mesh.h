#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Math.h"

// Triangle meshes of the primitive shapes, built in code. Every shape is centred on its origin:
//   "box"      1 x 1 x 1
//   "sphere"   diameter 1
//   "cylinder" radius 0.5, height 2 (along y), capped
//   "capsule"  radius 0.5, height 2 (along y) including the round ends
//   "cone"     base radius 0.5 at y = -0.5, tip at y = +0.5, capped
//   "plane"    1 x 1 in x and z, facing +y (one-sided)
// Triangles wind so that cross(b - a, c - a) points out of the surface.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    float radius = 0;  // of the bounding sphere about the origin
};

class Mesh {
public:
    // The shape by name, built once; null for a name that is not a primitive.
    static const MeshData* primitive(std::string_view name);
    static const std::vector<std::string>& primitiveNames();

    static MeshData box();
    static MeshData sphere(int slices = 12, int stacks = 8);
    static MeshData cylinder(int slices = 12);
    static MeshData capsule(int slices = 12, int stacks = 8);
    static MeshData cone(int slices = 12);
    static MeshData plane();
};

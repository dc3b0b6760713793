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

// One level of detail of a shape: its mesh and how far, at most, its outline strays inside the
// true round outline, in the shape's own units (0 for the flat shapes).
struct MeshLevel {
    const MeshData* data;
    float outlineError;
};

class Mesh {
public:
    // The shape by name, built once; null for a name that is not a primitive.
    static const MeshData* primitive(std::string_view name);
    static const std::vector<std::string>& primitiveNames();
    // The shape's levels of detail, finest (primitive(name)) first: the round shapes have coarser
    // ones with fewer slices and stacks for renderers drawn small, the flat shapes only the one.
    // Empty for a name that is not a primitive.
    static const std::vector<MeshLevel>& levels(std::string_view name);

    static MeshData box();
    static MeshData sphere(int slices = 12, int stacks = 8);
    static MeshData cylinder(int slices = 12);
    static MeshData capsule(int slices = 12, int stacks = 8);
    static MeshData cone(int slices = 12);
    static MeshData plane();
};

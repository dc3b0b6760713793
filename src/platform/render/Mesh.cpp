#include "render/Mesh.h"

#include <cmath>
#include <map>
#include <memory>

namespace {
constexpr float kPi = 3.14159265358979f;

uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Adds a triangle, turned so that it faces the way its vertex normals point: the shapes are
// convex pieces, so this keeps every generator's winding right without case-by-case care.
void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    const auto& va = m.vertices[a];
    const auto& vb = m.vertices[b];
    const auto& vc = m.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Grid of (rows + 1) x (cols + 1) vertices, rows along v, into quads.
void addGrid(MeshData& m, uint32_t first, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t i0 = first + static_cast<uint32_t>(r * (cols + 1) + c);
            const uint32_t i1 = i0 + 1;
            const uint32_t i2 = i0 + static_cast<uint32_t>(cols + 1);
            const uint32_t i3 = i2 + 1;
            addTriangle(m, i0, i2, i1);
            addTriangle(m, i1, i2, i3);
        }
}

// A flat disc at height y facing `up` (+1 or -1).
void addDisc(MeshData& m, float y, float radius, float up, int slices) {
    const uint32_t centre = addVertex(m, {0, y, 0}, {0, up, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= slices; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, {0, up, 0},
                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < slices; ++i) addTriangle(m, centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1));
}

void finish(MeshData& m) {
    float r2 = 0;
    for (const auto& v : m.vertices) r2 = std::max(r2, glm::dot(v.position, v.position));
    m.radius = std::sqrt(r2);
}

// Rings of a round shape about y: ring k at height ys[k] with radius rs[k] and normal slope.
MeshData lathe(const std::vector<float>& ys, const std::vector<float>& rs, const std::vector<Vec2>& normals, int slices) {
    MeshData m;
    const int rows = static_cast<int>(ys.size()) - 1;
    for (size_t k = 0; k < ys.size(); ++k)
        for (int i = 0; i <= slices; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(slices);
            const float c = std::cos(a), s = std::sin(a);
            // normals[k] = (outward, up) components
            addVertex(m, {rs[k] * c, ys[k], rs[k] * s}, {normals[k].x * c, normals[k].y, normals[k].x * s},
                      {static_cast<float>(i) / static_cast<float>(slices), static_cast<float>(k) / static_cast<float>(rows)});
        }
    addGrid(m, 0, rows, slices);
    return m;
}
}  // namespace

MeshData Mesh::box() {
    MeshData m;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(n, u);
        const uint32_t first = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) {
                const Vec3 p = 0.5f * n + (static_cast<float>(i) - 0.5f) * v + (static_cast<float>(j) - 0.5f) * u;
                addVertex(m, p, n, {static_cast<float>(i), static_cast<float>(j)});
            }
        addGrid(m, first, 1, 1);
    }
    finish(m);
    return m;
}

MeshData Mesh::sphere(int slices, int stacks) {
    std::vector<float> ys, rs;
    std::vector<Vec2> ns;
    for (int k = 0; k <= stacks; ++k) {
        const float phi = kPi * static_cast<float>(k) / static_cast<float>(stacks);
        ys.push_back(-0.5f * std::cos(phi));
        rs.push_back(0.5f * std::sin(phi));
        ns.push_back({std::sin(phi), -std::cos(phi)});
    }
    MeshData m = lathe(ys, rs, ns, slices);
    finish(m);
    return m;
}

MeshData Mesh::cylinder(int slices) {
    MeshData m = lathe({-1.0f, 1.0f}, {0.5f, 0.5f}, {{1, 0}, {1, 0}}, slices);
    addDisc(m, 1.0f, 0.5f, 1.0f, slices);
    addDisc(m, -1.0f, 0.5f, -1.0f, slices);
    finish(m);
    return m;
}

MeshData Mesh::capsule(int slices, int stacks) {
    const float r = 0.5f, half = 1.0f - r;  // height 2 overall
    std::vector<float> ys, rs;
    std::vector<Vec2> ns;
    const int halfStacks = std::max(1, stacks / 2);
    // Lower cap from the bottom pole to the equator, then the upper cap; the band between the
    // two equator rings is the straight part.
    for (int k = 0; k <= halfStacks; ++k) {
        const float phi = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(halfStacks);
        ys.push_back(-half - r * std::cos(phi));
        rs.push_back(r * std::sin(phi));
        ns.push_back({std::sin(phi), -std::cos(phi)});
    }
    for (int k = 0; k <= halfStacks; ++k) {
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(halfStacks);
        ys.push_back(half - r * std::cos(phi));
        rs.push_back(r * std::sin(phi));
        ns.push_back({std::sin(phi), -std::cos(phi)});
    }
    MeshData m = lathe(ys, rs, ns, slices);
    finish(m);
    return m;
}

MeshData Mesh::cone(int slices) {
    // Side normal of a cone of height 1 and radius 0.5: (1, 0.5) normalised, outward and up.
    const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
    MeshData m = lathe({-0.5f, 0.5f}, {0.5f, 0.0f}, {n, n}, slices);
    addDisc(m, -0.5f, 0.5f, -1.0f, slices);
    finish(m);
    return m;
}

MeshData Mesh::plane() {
    MeshData m;
    for (int j = 0; j <= 1; ++j)
        for (int i = 0; i <= 1; ++i)
            addVertex(m, {static_cast<float>(i) - 0.5f, 0, static_cast<float>(j) - 0.5f}, {0, 1, 0},
                      {static_cast<float>(i), static_cast<float>(j)});
    addGrid(m, 0, 1, 1);
    finish(m);
    return m;
}

const std::vector<std::string>& Mesh::primitiveNames() {
    static const std::vector<std::string> names{"box", "sphere", "cylinder", "capsule", "cone", "plane"};
    return names;
}

namespace {
// How far a circle's chord strays inside it (radius 0.5) when a full turn is cut into n sides.
float sagitta(int n) { return 0.5f * (1.0f - std::cos(kPi / static_cast<float>(n))); }

struct Shape {
    std::vector<MeshData> meshes;  // finest first
    std::vector<MeshLevel> levels;
};

// Each round shape at the default detail and two coarser ones. The coarse ones go to renderers
// far enough away that the difference is under a pixel (see DrawList).
const std::map<std::string, Shape, std::less<>>& shapes() {
    static const std::map<std::string, Shape, std::less<>> all = [] {
        std::map<std::string, Shape, std::less<>> m;
        auto add = [&m](const std::string& name, std::vector<std::pair<MeshData, float>> levels) {
            Shape& s = m[name];
            for (auto& [data, error] : levels) s.meshes.push_back(std::move(data));
            for (size_t i = 0; i < levels.size(); ++i) s.levels.push_back({&s.meshes[i], levels[i].second});
        };
        // A face between two rings and two slices lies at most the two sagittas inside the round
        // surface (the stacks step through a half turn).
        auto round = [](int slices, int stacks) { return sagitta(slices) + sagitta(2 * stacks); };
        add("box", {{Mesh::box(), 0.0f}});
        add("plane", {{Mesh::plane(), 0.0f}});
        add("sphere", {{Mesh::sphere(12, 8), round(12, 8)}, {Mesh::sphere(8, 6), round(8, 6)}, {Mesh::sphere(6, 4), round(6, 4)}});
        add("capsule", {{Mesh::capsule(12, 8), round(12, 8)}, {Mesh::capsule(8, 6), round(8, 6)}, {Mesh::capsule(6, 4), round(6, 4)}});
        add("cylinder", {{Mesh::cylinder(12), sagitta(12)}, {Mesh::cylinder(8), sagitta(8)}, {Mesh::cylinder(6), sagitta(6)}});
        add("cone", {{Mesh::cone(12), sagitta(12)}, {Mesh::cone(8), sagitta(8)}, {Mesh::cone(6), sagitta(6)}});
        return m;
    }();
    return all;
}
}  // namespace

const std::vector<MeshLevel>& Mesh::levels(std::string_view name) {
    static const std::vector<MeshLevel> none;
    const auto it = shapes().find(name);
    return it == shapes().end() ? none : it->second.levels;
}

const MeshData* Mesh::primitive(std::string_view name) {
    const std::vector<MeshLevel>& l = levels(name);
    return l.empty() ? nullptr : l.front().data;
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "render/Mesh.h"

namespace {
struct Extent {
    const char* name;
    Vec3 min, max;
};
}  // namespace

// Every shape: indices in range, unit normals, triangles facing out of the (convex) shape, and
// the size the content is modelled against.
TEST(MeshTest, PrimitivesHaveTheDocumentedSizeAndFaceOutwards) {
    const Extent cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData* m = Mesh::primitive(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->indices.empty());
        ASSERT_EQ(m->indices.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& v : m->vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], c.min[a], 1e-4f);
            EXPECT_NEAR(hi[a], c.max[a], 1e-4f);
        }
        // The bounding sphere (used for the draw-distance cut) holds every vertex.
        for (const auto& v : m->vertices) EXPECT_LE(glm::length(v.position), m->radius + 1e-5f);
        int inward = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            ASSERT_LT(m->indices[i], m->vertices.size());
            ASSERT_LT(m->indices[i + 1], m->vertices.size());
            ASSERT_LT(m->indices[i + 2], m->vertices.size());
            const Vec3 a = m->vertices[m->indices[i]].position;
            const Vec3 b = m->vertices[m->indices[i + 1]].position;
            const Vec3 d = m->vertices[m->indices[i + 2]].position;
            const Vec3 face = glm::cross(b - a, d - a);
            const Vec3 centre = (a + b + d) / 3.0f;
            // The plane has no inside: it faces up.
            const float out = std::string(c.name) == "plane" ? face.y : glm::dot(face, centre);
            if (out <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
    }
}

TEST(MeshTest, UnknownNameIsNoMesh) {
    EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
    EXPECT_EQ(Mesh::primitive(""), nullptr);
    for (const auto& n : Mesh::primitiveNames()) EXPECT_NE(Mesh::primitive(n), nullptr) << n;
}

namespace {
// How far inside the true round solid a point on a coarse shape lies (shape units).
float depthInside(const std::string& shape, const Vec3& p) {
    const float rxz = std::sqrt(p.x * p.x + p.z * p.z);
    if (shape == "sphere") return 0.5f - glm::length(p);
    if (shape == "cylinder") return std::min(0.5f - rxz, 1.0f - std::abs(p.y));
    if (shape == "capsule") return 0.5f - glm::length(Vec3(p.x, p.y - std::clamp(p.y, -0.5f, 0.5f), p.z));
    // cone: the side's radius shrinks from 0.5 at the base (y = -0.5) to 0 at the tip
    const float side = (0.5f * (0.5f - p.y) - rxz) * (1.0f / std::sqrt(1.25f));
    return std::min(side, p.y + 0.5f);
}
}  // namespace

// The coarser levels of the round shapes: fewer triangles each, the same size, and the outline
// error they claim (which decides how far away a renderer may use them) is never less than how
// far their faces really lie inside the round shape.
TEST(MeshTest, CoarserLevelsStayWithinTheirStatedOutlineError) {
    for (const std::string shape : {"sphere", "cylinder", "capsule", "cone"}) {
        SCOPED_TRACE(shape);
        const auto& levels = Mesh::levels(shape);
        ASSERT_GE(levels.size(), 2u);
        EXPECT_EQ(levels.front().data, Mesh::primitive(shape));
        for (size_t l = 0; l < levels.size(); ++l) {
            SCOPED_TRACE(l);
            const MeshData& m = *levels[l].data;
            if (l > 0) {
                EXPECT_LT(m.indices.size(), levels[l - 1].data->indices.size());
                EXPECT_GT(levels[l].outlineError, levels[l - 1].outlineError);
                EXPECT_NEAR(m.radius, levels[0].data->radius, 1e-4f);
            }
            float deepest = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                           c = m.vertices[m.indices[i + 2]].position;
                for (int u = 0; u <= 8; ++u)
                    for (int v = 0; u + v <= 8; ++v) {
                        const Vec3 p = a + (b - a) * (static_cast<float>(u) / 8.0f) + (c - a) * (static_cast<float>(v) / 8.0f);
                        deepest = std::max(deepest, depthInside(shape, p));
                    }
            }
            EXPECT_GT(deepest, 0.0f);
            EXPECT_LE(deepest, levels[l].outlineError + 1e-5f);
        }
    }
    EXPECT_EQ(Mesh::levels("box").size(), 1u);
    EXPECT_EQ(Mesh::levels("box").front().outlineError, 0.0f);
    EXPECT_TRUE(Mesh::levels("teapot").empty());
}

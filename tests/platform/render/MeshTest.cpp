#include <gtest/gtest.h>

#include <cmath>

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

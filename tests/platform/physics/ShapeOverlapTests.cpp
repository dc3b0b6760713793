// The yes-or-no overlap that triggers use must give the answer Bullet's own contact points give.
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include "physics/ShapeOverlap.h"

namespace {

btTransform at(float x, float y, float z, const btQuaternion& q = btQuaternion::getIdentity()) { return btTransform(q, btVector3(x, y, z)); }
btQuaternion turn(float ax, float ay, float az, float degrees) { return btQuaternion(btVector3(ax, ay, az).normalized(), degrees * SIMD_PI / 180.0f); }

// Bullet's distance between two convex shapes, margins included (negative when they overlap),
// as the contact points of a solid pair work it out: GJK, and EPA once the shapes meet.
float bulletDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    struct Result : btDiscreteCollisionDetectorInterface::Result {
        float distance = BT_LARGE_FLOAT;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override { distance = depth; }
    } result;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    in.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    gjk.getClosestPoints(in, result, nullptr);
    return result.distance;
}

}  // namespace

TEST(ShapeOverlap, EdgeCasesOfSpheresBoxesAndCapsules) {
    const btSphereShape coin(0.5f);
    const btBoxShape field(btVector3(4.5f, 1.5f, 6.0f));  // the magnet's field, its object scaled
    const btBoxShape crate(btVector3(0.5f, 0.5f, 0.5f));
    const btCapsuleShape hero(0.35f, 1.1f);               // y axis, 1.8 end to end
    const btCapsuleShapeZ lying(0.35f, 1.1f);
    const float m = crate.getMargin();
    // Bullet rounds a box's corners by its margin: a sphere may cross the sharp corner and
    // still miss the box.
    const float diag = (0.5f - m) + (0.5f + m) / std::sqrt(3.0f);  // per axis, where the rounded corner ends
    const float edge = (0.5f - m) * std::sqrt(2.0f) + m;          // how far a crate turned 45 degrees reaches
    struct Case {
        const char* what;
        const btCollisionShape& a;
        btTransform ta;
        const btCollisionShape& b;
        btTransform tb;
        bool overlap;
    };
    const Case cases[] = {
        {"coin deep inside the field", field, at(0, 0, 0), coin, at(1, -0.8f, 2), true},
        {"coin at the field's centre", field, at(0, 0, 0), coin, at(0, 0, 0), true},
        {"coin reaching a hair into the field's face", field, at(0, 0, 0), coin, at(0, 0, 6.499f), true},
        {"coin just off the field's face", field, at(0, 0, 0), coin, at(0, 0, 6.51f), false},
        {"coin just past a sharp corner, outside the rounded one", crate, at(0, 0, 0), coin, at(diag + 0.01f, diag + 0.01f, diag + 0.01f), false},
        {"coin just inside the rounded corner", crate, at(0, 0, 0), coin, at(diag - 0.01f, diag - 0.01f, diag - 0.01f), true},
        {"crate turned 45 degrees: its corner reaches out", crate, at(0, 0, 0, turn(0, 1, 0, 45)), coin, at(1.15f, 0, 0), true},
        {"crate square on: the same place is clear", crate, at(0, 0, 0), coin, at(1.15f, 0, 0), false},
        {"coin beyond the hero's head by a hair", hero, at(0, 0.8f, 0), coin, at(0, 0.8f + 0.9f + 0.5f + 0.01f, 0), false},
        {"coin on top of the hero's head", hero, at(0, 0.8f, 0), coin, at(0, 0.8f + 0.9f + 0.49f, 0), true},
        // Off the rim of the head, where a flat-ended cylinder would still reach.
        {"coin off the rim of the hero's rounded head", hero, at(0, 0.8f, 0), coin, at(0.68f, 0.8f + 1.23f, 0), false},
        {"coin beside the hero's middle", hero, at(0, 0.8f, 0), coin, at(0.84f, 0.8f, 0), true},
        {"lying capsule's end against a crate", lying, at(0, 0, 0), crate, at(0, 0, 0.9f + 0.5f - 0.01f), true},
        {"lying capsule's end short of a crate", lying, at(0, 0, 0), crate, at(0, 0, 0.9f + 0.5f + 0.01f), false},
        {"coin at the end of a lying capsule", lying, at(0, 0, 0), coin, at(0, 0, 0.9f + 0.49f), true},
        {"coin beyond the end of a lying capsule", lying, at(0, 0, 0), coin, at(0, 0, 0.9f + 0.51f), false},
        {"upright hero beside a lying one", hero, at(0, 0, 0), lying, at(0.69f, 0, 0), true},
        {"upright hero clear of a lying one", hero, at(0, 0, 0), lying, at(0.71f, 0, 0), false},
        {"hero's capsule deep inside the field", field, at(0, 0, 0), hero, at(0, 0, 0), true},
        {"a turned crate's rounded edge into a crate's face", crate, at(0, 0, 0), crate, at(0.5f + edge - 0.02f, 0, 0, turn(0, 1, 0, 45)), true},
        {"a turned crate's rounded edge short of a crate's face", crate, at(0, 0, 0), crate, at(0.5f + edge + 0.02f, 0, 0, turn(0, 1, 0, 45)), false},
        {"two coins touching", coin, at(0, 0, 0), coin, at(1.0f, 0, 0), true},
        {"two coins apart", coin, at(0, 0, 0), coin, at(1.01f, 0, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bullet::overlaps(c.a, c.ta, c.b, c.tb), c.overlap) << c.what;
        EXPECT_EQ(bullet::overlaps(c.b, c.tb, c.a, c.ta), c.overlap) << c.what << " (the other way round)";
    }
}

// Shapes of every pair of kinds, turned at random and placed around the distance at which they
// touch: wherever Bullet's own distance is clearly on one side of zero, the answer agrees.
TEST(ShapeOverlap, AgreesWithBulletsContactDistance) {
    std::vector<std::unique_ptr<btConvexShape>> shapes;
    shapes.push_back(std::make_unique<btSphereShape>(0.5f));
    shapes.push_back(std::make_unique<btSphereShape>(0.12f));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(4.5f, 1.5f, 6.0f)));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.6f, 0.75f, 0.3f)));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.1f, 1.0f, 0.1f)));  // a thin post: margin under 0.04
    shapes.push_back(std::make_unique<btCapsuleShape>(0.35f, 1.1f));
    shapes.push_back(std::make_unique<btCapsuleShapeX>(0.2f, 0.6f));
    shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.5f, 0.0f));  // ends that meet: a sphere
    std::mt19937 rng(20261223);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto rotation = [&] {
        const btVector3 axis(unit(rng), unit(rng), unit(rng));
        return axis.length2() < 1e-4f ? btQuaternion::getIdentity() : btQuaternion(axis.normalized(), unit(rng) * SIMD_PI);
    };
    constexpr int kCases = 300;
    int compared = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        for (size_t j = i; j < shapes.size(); ++j) {
            const btConvexShape& a = *shapes[i];
            const btConvexShape& b = *shapes[j];
            for (int k = 0; k < kCases; ++k) {
                const btTransform ta(rotation(), btVector3(unit(rng), unit(rng), unit(rng)));
                btVector3 dir(unit(rng), unit(rng), unit(rng));
                if (dir.length2() < 1e-4f) continue;
                dir.normalize();
                btTransform tb(rotation(), ta.getOrigin());
                // How far along dir the pair comes apart (the shapes hold their centres, so
                // they overlap at 0): half the cases lie around that distance, the others
                // anywhere between deep inside and clear.
                btVector3 centre;
                btScalar ra = 0, rb = 0;
                a.getBoundingSphere(centre, ra);
                b.getBoundingSphere(centre, rb);
                float lo = 0, hi = ra + rb + 0.1f;
                for (int step = 0; step < 24; ++step) {
                    const float mid = 0.5f * (lo + hi);
                    tb.setOrigin(ta.getOrigin() + dir * mid);
                    (bulletDistance(a, ta, b, tb) < 0 ? lo : hi) = mid;
                }
                const float reach = lo;
                const float spread = k % 2 ? 0.06f : reach + 0.5f;
                tb.setOrigin(ta.getOrigin() + dir * std::max(0.0f, reach + unit(rng) * spread));
                const float d = bulletDistance(a, ta, b, tb);
                if (std::abs(d) < 2e-3f) continue;  // touching, within either test's tolerance
                ++compared;
                ASSERT_EQ(bullet::overlaps(a, ta, b, tb), d < 0)
                    << a.getName() << " against " << b.getName() << ", case " << k << ": Bullet's distance " << d;
            }
        }
    }
    // Only a few cases may fall within the tolerance band.
    const size_t pairs = shapes.size() * (shapes.size() + 1) / 2;
    EXPECT_GT(compared, static_cast<int>(0.9 * static_cast<double>(pairs * kCases)));
}

#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "physics/RaycastHit.h"
#include "scene/Math.h"

// The physics world's process-wide settings and queries. The layer collision matrix and the
// gravity come from content/physics.json:
//   {"layers": ["Default", ...], "ignore": [["A", "B"], ...], "gravity": [0, -9.81, 0]}
class Physics {
public:
    // A ray whose origin lies inside a collider skips that collider, except within this depth
    // of the surface it goes in through: resting bodies sink that little into what they stand
    // on, and a probe from the feet must still find the ground.
    static constexpr float kRaySkin = 0.02f;

    // The first collider hit within maxDistance, triggers included, on a layer of layerMask
    // (bit n = layer n). Uses the poses of the last physics step (see syncTransforms).
    static bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1);
    static bool raycast(const Vec3& origin, const Vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = -1);
    // Hands the transforms' current poses to the physics world now instead of at the next step.
    static void syncTransforms();

    static Vec3 gravity() { return gravity_; }
    static void setGravity(const Vec3& g) { gravity_ = g; }
    // The gravity the settings file gave (what a scene starts with, whatever the last one set).
    static Vec3 settingsGravity() { return settingsGravity_; }

    static void ignoreLayerCollision(int a, int b, bool ignore = true);
    static bool getIgnoreLayerCollision(int a, int b);
    static bool layersCollide(int a, int b) { return !getIgnoreLayerCollision(a, b); }

    // Reads the settings file; a missing file leaves the defaults. False with a message naming
    // the file and the entry when it does not read, and then nothing is changed.
    static bool loadSettings(const std::filesystem::path& file, std::string& error);
    // Program-start values: gravity (0, -9.81, 0), every layer colliding with every layer.
    static void reset();

private:
    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
    static inline Vec3 gravity_ = kDefaultGravity;
    static inline Vec3 settingsGravity_ = kDefaultGravity;
    static inline std::array<uint32_t, 32> ignore_{};  // bit b of ignore_[a]: a and b never touch
};

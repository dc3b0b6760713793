/*
 * Holds the process-wide gravity and layer matrix, and passes ray and sync requests on to the
 * current physics world, if there is one. Settings are read in two stages: the JSON is checked
 * into local values, and the shared state is written only after the last check has passed. Layer
 * names are resolved to indices during the first stage, against the names the file itself brings.
 */
#include "physics/Physics.h"

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "physics/PhysicsWorld.h"
#include "scene/ContentFile.h"
#include "scene/Layers.h"

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::current();
    if (!w) {
        // Clears what an earlier query may have left in the caller's hit.
        hit = RaycastHit{};
        return false;
    }
    return w->raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::current()) w->syncTransforms();
}

// Keeps the matrix symmetric by writing both rows, so a lookup needs to read only one. Ignoring 2
// and 5 sets bit 5 of row 2 and bit 2 of row 5. Indices outside 0 to 31 are dropped, which also
// keeps the shifts within the 32-bit row.
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return;
    const uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        ignore_[static_cast<size_t>(a)] |= bitB;
        ignore_[static_cast<size_t>(b)] |= bitA;
    } else {
        ignore_[static_cast<size_t>(a)] &= ~bitB;
        ignore_[static_cast<size_t>(b)] &= ~bitA;
    }
}

bool Physics::getIgnoreLayerCollision(int a, int b) {
    if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
    return (ignore_[static_cast<size_t>(a)] >> b) & 1u;
}

void Physics::reset() {
    gravity_ = settingsGravity_ = kDefaultGravity;
    ignore_.fill(0);
}

bool Physics::loadSettings(const std::filesystem::path& file, std::string& error) {
    const std::string where = file.string();
    nlohmann::json j;
    // No file: the engine's defaults. A file that is there but cannot be read is an error.
    switch (ContentFile::readJson(file, where, j, error)) {
    case ContentFile::Read::missing:
        error.clear();
        // Gravity and the matrix go back to their defaults; the layer names stay as they are.
        reset();
        return true;
    case ContentFile::Read::failed: return false;
    case ContentFile::Read::ok: break;
    }
    if (!j.is_object()) {
        error = where + ": expected {\"layers\": [...], \"ignore\": [[a, b], ...], \"gravity\": [x, y, z]}";
        return false;
    }
    // Read everything first; apply only a file that reads whole.
    std::vector<std::string> names = Layers::names();
    // Without a "layers" entry the current names stay, and "ignore" is resolved against them.
    if (j.contains("layers")) {
        const auto& l = j["layers"];
        if (!l.is_array()) {
            error = where + ": \"layers\" must be a list of names";
            return false;
        }
        names.clear();
        for (const auto& n : l) {
            if (!n.is_string()) {
                error = where + ": \"layers\" must be a list of names";
                return false;
            }
            names.push_back(n.get<std::string>());
        }
        // Layer 0 is always "Default": ["Ground", "Player"] gives Ground index 1 and Player index
        // 2, and an empty list gives "Default" alone.
        if (names.empty() || names.front() != "Default") names.insert(names.begin(), "Default");
        // Counted after the insertion above, so 32 names that don't start with "Default" make 33
        // and are refused.
        if (names.size() > 32) {
            error = where + ": at most 32 layers";
            return false;
        }
    }
    // The first match wins when a name occurs twice; -1 means unknown.
    auto layerIndex = [&](const std::string& n) -> int {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == n) return static_cast<int>(i);
        return -1;
    };
    // Held back as index pairs, since a later entry or the gravity may still fail.
    std::vector<std::pair<int, int>> ignored;
    if (j.contains("ignore")) {
        const auto& ig = j["ignore"];
        if (!ig.is_array()) {
            error = where + ": \"ignore\" must be a list of [layer, layer] pairs";
            return false;
        }
        for (const auto& pair : ig) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
                error = where + ": \"ignore\" entry " + pair.dump() + " is not a [layer, layer] pair";
                return false;
            }
            const int a = layerIndex(pair[0].get<std::string>()), b = layerIndex(pair[1].get<std::string>());
            if (a < 0 || b < 0) {
                error = where + ": \"ignore\" entry " + pair.dump() + " names a layer that is not in \"layers\"";
                return false;
            }
            ignored.emplace_back(a, b);
        }
    }
    Vec3 g = kDefaultGravity;
    if (j.contains("gravity")) {
        const auto& gv = j["gravity"];
        if (!gv.is_array() || gv.size() != 3 || !gv[0].is_number() || !gv[1].is_number() || !gv[2].is_number()) {
            error = where + ": \"gravity\" must be [x, y, z]";
            return false;
        }
        g = Vec3(gv[0].get<float>(), gv[1].get<float>(), gv[2].get<float>());
    }
    // The reset has to come before the pairs are applied, as it empties the matrix; pairs from an
    // earlier load don't survive. The names can be moved away now because layerIndex, which refers
    // to them, is no longer called.
    reset();
    Layers::setNames(std::move(names));
    for (auto [a, b] : ignored) ignoreLayerCollision(a, b);
    // Both are set, so a scene that changes the gravity leaves the file's value to return to.
    gravity_ = settingsGravity_ = g;
    return true;
}

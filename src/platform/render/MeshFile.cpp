/*
 * Reads a mesh file into levels of detail, checking the data before it is used. loadAsset walks
 * the levels, readLevel turns each one's flat number lists into vertices and indices through
 * readNumbers, and the bounding radius is worked out on the way. Errors are thrown inside and gain
 * the level's index, then the file's path, as they pass outwards. The levels handed out point into
 * meshes the same MeshFile owns, so it must outlive their use.
 */
#include "render/MeshFile.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "scene/ContentFile.h"

namespace {
// A flat list of numbers, `per` to an item; every one finite.
std::vector<float> readNumbers(const nlohmann::json& level, const char* key, size_t per) {
    const auto it = level.find(key);
    if (it == level.end() || !it->is_array()) throw std::runtime_error(fmt::format("{}: expected a list of numbers", key));
    // With 3 to an item, 9 numbers make three items and 10 are refused.
    if (it->size() % per != 0) throw std::runtime_error(fmt::format("{}: {} numbers is not a whole number of {}s", key, it->size(), per));
    std::vector<float> out;
    out.reserve(it->size());
    for (const auto& v : *it) {
        if (!v.is_number()) throw std::runtime_error(fmt::format("{}: expected numbers", key));
        const float f = v.get<float>();
        // Checked after narrowing to float: 1e39 is a fine double but becomes infinite here.
        if (!std::isfinite(f)) throw std::runtime_error(fmt::format("{}: a number is out of range", key));
        out.push_back(f);
    }
    return out;
}

// Builds one level. It accepts outlineError as a known key but leaves reading it to loadAsset,
// which needs the previous level's value to compare.
MeshData readLevel(const nlohmann::json& level) {
    if (!level.is_object()) throw std::runtime_error("expected an object");
    for (const auto& [k, v] : level.items())
        if (k != "outlineError" && k != "positions" && k != "normals" && k != "uvs" && k != "indices")
            throw std::runtime_error("unknown key '" + ContentFile::excerpt(k) + "'");
    const std::vector<float> p = readNumbers(level, "positions", 3), n = readNumbers(level, "normals", 3), uv = readNumbers(level, "uvs", 2);
    const size_t count = p.size() / 3;
    if (count == 0) throw std::runtime_error("positions: a mesh needs vertices");
    // The three lists run in parallel, vertex i taking item i of each, so unequal lengths would
    // read past the end of the shorter one below.
    if (n.size() / 3 != count || uv.size() / 2 != count)
        throw std::runtime_error(fmt::format("{} positions, {} normals and {} uvs: every vertex needs one of each", count, n.size() / 3, uv.size() / 2));
    MeshData m;
    m.vertices.reserve(count);
    float r2 = 0;
    for (size_t i = 0; i < count; ++i) {
        const Vec3 pos(p[3 * i], p[3 * i + 1], p[3 * i + 2]), normal(n[3 * i], n[3 * i + 1], n[3 * i + 2]);
        const float len = glm::length(normal);
        // A normal this short gives no direction, and the division below would blow up.
        if (len < 1e-6f) throw std::runtime_error(fmt::format("normals: vertex {} has none", i));
        m.vertices.push_back({pos, normal / len, Vec2(uv[2 * i], uv[2 * i + 1])});
        // Keeps the largest squared distance from the origin, so one square root at the end is
        // enough: a farthest vertex at (3, 4, 0) leaves 25 and a radius of 5.
        r2 = std::max(r2, glm::dot(pos, pos));
    }
    m.radius = std::sqrt(r2);
    const auto it = level.find("indices");
    if (it == level.end() || !it->is_array() || it->empty() || it->size() % 3 != 0)
        throw std::runtime_error("indices: expected a list of whole triangles");
    m.indices.reserve(it->size());
    for (const auto& v : *it) {
        // The unsigned test refuses negatives and fractions. The value is compared as 64 bits,
        // before the cast, because 4294967296 would wrap to 0 in 32 bits and pass as a vertex.
        if (!v.is_number_unsigned() || v.get<uint64_t>() >= count)
            throw std::runtime_error(fmt::format("indices: each must name one of the {} vertices", count));
        m.indices.push_back(static_cast<uint32_t>(v.get<uint64_t>()));
    }
    return m;
}
}  // namespace

// The test is case-sensitive and needs something before the ending, so ".json" alone is not a
// path.
bool MeshFile::isPath(std::string_view name) { return name.size() > 5 && name.substr(name.size() - 5) == ".json"; }

std::shared_ptr<MeshFile> MeshFile::loadAsset(const std::filesystem::path& file, std::string& error) {
    nlohmann::json j;
    if (ContentFile::readJson(file, file.string(), j, error) != ContentFile::Read::ok) return nullptr;
    try {
        if (!j.is_object()) throw std::runtime_error("expected an object");
        for (const auto& [k, v] : j.items())
            if (k != "levels") throw std::runtime_error("unknown key '" + ContentFile::excerpt(k) + "'");
        const auto levels = j.find("levels");
        if (levels == j.end() || !levels->is_array() || levels->empty()) throw std::runtime_error("levels: expected a list of one or more levels");
        auto out = std::make_shared<MeshFile>();
        std::vector<float> errors;
        for (size_t i = 0; i < levels->size(); ++i) {
            const nlohmann::json& level = (*levels)[i];
            // The inner try adds which level failed, giving for example "levels[1]: indices: ..."
            // behind the file's path.
            try {
                out->meshes_.push_back(readLevel(level));
                const auto e = level.find("outlineError");
                // An absent value means 0; a value that is not a number becomes -1, so the check
                // below refuses it too.
                const float error = e == level.end() ? 0.0f : e->is_number() ? e->get<float>() : -1.0f;
                if (!(error >= 0.0f) || !std::isfinite(error)) throw std::runtime_error("outlineError: expected a number of 0 or more");
                // Equal errors are allowed: 0, 0.01, 0.01 passes, while 0.02 followed by 0.01 is
                // refused.
                if (!errors.empty() && error < errors.back())
                    throw std::runtime_error("outlineError: a coarser level cannot stray less than the finer one before it");
                errors.push_back(error);
            } catch (const std::exception& e) {
                throw std::runtime_error(fmt::format("levels[{}]: {}", i, e.what()));
            }
        }
        // The levels point into the meshes once the list no longer grows.
        for (size_t i = 0; i < out->meshes_.size(); ++i) out->levels_.push_back({&out->meshes_[i], errors[i]});
        return out;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
}

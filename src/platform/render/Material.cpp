/*
 * Builds a Material from a JSON file and answers lookups of its named properties. loadAsset reads
 * the text, refuses unknown keys, then fills shader, colour, texture and properties in turn,
 * leaving the Material defaults where a key is absent. Its checks throw, and one catch at the end
 * turns that into a null result with the reason in the error, so a half-filled material is not
 * handed out.
 */
#include "render/Material.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "render/Texture.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"

namespace {
constexpr std::array<const char*, 4> kShaders{"lit", "unlit", "bend", "shadow"};

// Takes exactly four numbers, with no default for the last: [1, 0, 0] is refused. `what` names the
// value in the message, as in "vectors._QOffset".
Vec4 readVec4(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error(what + ": expected [x, y, z, w]");
    Vec4 v{};
    for (int i = 0; i < 4; ++i) {
        if (!j[i].is_number()) throw std::runtime_error(what + ": expected numbers");
        v[i] = j[i].get<float>();
    }
    return v;
}
}  // namespace

bool Material::knownShader(const std::string& name) {
    for (const char* s : kShaders)
        if (name == s) return true;
    return false;
}

// Uses find rather than [], so asking for an absent property does not create it and hasFloat still
// tells the truth afterwards.
float Material::getFloat(const std::string& name) const {
    const auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Vec4 Material::getVector(const std::string& name) const {
    const auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4(0.0f) : it->second;
}

std::shared_ptr<Material> Material::loadAsset(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) {
        error = file.string() + ": cannot read the material (" + why + ")";
        return nullptr;
    }
    try {
        nlohmann::json j;
        if (!ContentFile::parseJson(text, j, why)) throw std::runtime_error(why);
        if (!j.is_object()) throw std::runtime_error("expected an object");
        // Unknown keys are refused so that a slip such as "colour" is reported instead of silently
        // leaving the default.
        static const std::array<const char*, 5> keys{"shader", "color", "mainTexture", "floats", "vectors"};
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* key : keys) known = known || k == key;
            if (!known) throw std::runtime_error("unknown key '" + k + "'");
        }
        auto m = std::make_shared<Material>();
        if (j.contains("shader")) {
            if (!j["shader"].is_string()) throw std::runtime_error("shader: expected a text");
            m->shader = j["shader"].get<std::string>();
            if (!knownShader(m->shader)) throw std::runtime_error("shader: unknown shader '" + m->shader + "' (lit, unlit or bend)");
        }
        if (j.contains("color")) m->color = readVec4(j["color"], "color");
        // An explicit null counts as no texture, the same as leaving the key out.
        if (j.contains("mainTexture") && !j["mainTexture"].is_null()) {
            if (!j["mainTexture"].is_string()) throw std::runtime_error("mainTexture: expected an asset path");
            std::string texError;
            // A texture that cannot be loaded fails the whole material, with the texture's own
            // error after the key.
            m->mainTexture = Assets::get<Texture>(j["mainTexture"].get<std::string>(), texError);
            if (!m->mainTexture) throw std::runtime_error("mainTexture: " + texError);
        }
        if (j.contains("floats")) {
            if (!j["floats"].is_object()) throw std::runtime_error("floats: expected {name: number}");
            for (const auto& [k, v] : j["floats"].items()) {
                if (!v.is_number()) throw std::runtime_error("floats." + k + ": expected a number");
                m->setFloat(k, v.get<float>());
            }
        }
        if (j.contains("vectors")) {
            if (!j["vectors"].is_object()) throw std::runtime_error("vectors: expected {name: [x, y, z, w]}");
            for (const auto& [k, v] : j["vectors"].items()) m->setVector(k, readVec4(v, "vectors." + k));
        }
        return m;
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
}

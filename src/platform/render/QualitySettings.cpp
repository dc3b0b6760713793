/*
 * Holds the list of quality levels and the index of the one in use, read from the content
 * directory's quality.json when first asked for. The accessors go through ensureLoaded, which
 * calls load and then loadFromText; a caller may also load explicitly beforehand. Either way, a
 * failed load leaves one default level, so the list is not empty once loading has been tried and
 * the index clamps have a valid range.
 */
#include "render/QualitySettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"

namespace {
// Keys that are absent keep QualityLevel's defaults. A wrong type, a value out of range or an
// unknown key throws with the level's index in the message, and loadFromText then rejects the
// whole text.
QualityLevel parseLevel(const nlohmann::json& j, size_t index) {
    const std::string where = fmt::format("levels[{}]", index);
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    QualityLevel q;
    for (const auto& item : j.items()) {
        // Named references rather than structured bindings: clang 14 cannot capture those.
        const std::string& k = item.key();
        const nlohmann::json& v = item.value();
        // Both bounds are allowed values. Whole-number settings are cast from this float, which
        // drops any fraction: 2.7 for pixelLights becomes 2.
        auto number = [&](float lo, float hi) {
            if (!v.is_number()) throw std::runtime_error(where + "." + k + ": expected a number");
            const float f = v.get<float>();
            if (f < lo || f > hi) throw std::runtime_error(fmt::format("{}.{}: {} is outside {} to {}", where, k, f, lo, hi));
            return f;
        };
        if (k == "name") {
            if (!v.is_string()) throw std::runtime_error(where + ".name: expected a text");
            q.name = v.get<std::string>();
        } else if (k == "renderScale") {
            q.renderScale = number(0.25f, 1.0f);
        } else if (k == "antiAliasing") {
            const int n = static_cast<int>(number(0, 8));
            // The range check alone would let 3 or 5 through.
            if (n != 0 && n != 2 && n != 4 && n != 8) throw std::runtime_error(where + ".antiAliasing: expected 0, 2, 4 or 8");
            q.antiAliasing = n;
        } else if (k == "pixelLights") {
            q.pixelLights = static_cast<int>(number(0, 8));
        } else if (k == "detail") {
            q.detail = static_cast<int>(number(0, 2));
        } else if (k == "vertexLighting") {
            if (!v.is_boolean()) throw std::runtime_error(where + ".vertexLighting: expected true or false");
            q.vertexLighting = v.get<bool>();
        } else if (k == "drawDistance") {
            q.drawDistance = number(1.0f, 100000.0f);
        } else if (k == "shadowResolution") {
            const int n = static_cast<int>(number(0, 4096));
            // 0 is allowed on its own below the 256 minimum: 128 is refused, while 300 passes
            // because no power of two is asked for.
            if (n != 0 && n < 256) throw std::runtime_error(where + ".shadowResolution: expected 0 or 256 to 4096");
            q.shadowResolution = n;
        } else if (k == "shadowSoftness") {
            q.shadowSoftness = static_cast<int>(number(1, 3));
        } else if (k == "shadowDistance") {
            q.shadowDistance = number(1.0f, 1000.0f);
        } else {
            throw std::runtime_error(where + ": unknown key '" + k + "'");
        }
    }
    return q;
}
}  // namespace

bool QualitySettings::loadFromText(const std::string& text, const std::string& label, std::string& error) {
    // Set before parsing, so a text that fails still counts as loaded and ensureLoaded does not
    // try the file again on each call.
    loaded_ = true;
    try {
        nlohmann::json j;
        if (std::string why; !ContentFile::parseJson(text, j, why)) throw std::runtime_error(why);
        if (!j.is_object() || !j.contains("levels") || !j["levels"].is_array() || j["levels"].empty())
            throw std::runtime_error("expected {\"levels\": [ ... ]} with at least one level");
        // Gathered in a local list, so levels_ is replaced only after both the levels and the
        // default index have been accepted.
        std::vector<QualityLevel> levels;
        for (size_t i = 0; i < j["levels"].size(); ++i) levels.push_back(parseLevel(j["levels"][i], i));
        int def = 0;
        if (j.contains("default")) {
            if (!j["default"].is_number_integer()) throw std::runtime_error("default: expected a level index");
            def = j["default"].get<int>();
        }
        levels_ = std::move(levels);
        // An index outside the list is pulled in without an error: with three levels, a default of
        // 5 becomes 2 and -1 becomes 0.
        level_ = std::clamp(def, 0, static_cast<int>(levels_.size()) - 1);
        return true;
    } catch (const std::exception& e) {
        error = label + ": " + e.what();
        // Levels from an earlier load are dropped as well; a failure does not fall back to them.
        levels_ = {QualityLevel{}};
        level_ = 0;
        return false;
    }
}

bool QualitySettings::load(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) {
        // The same fallback as in loadFromText, which is not reached when the file cannot be read.
        loaded_ = true;
        levels_ = {QualityLevel{}};
        level_ = 0;
        error = file.string() + ": cannot read the quality levels (" + why + ")";
        return false;
    }
    return loadFromText(text, file.string(), error);
}

void QualitySettings::ensureLoaded() {
    if (loaded_) return;
    std::string error;
    // The accessors have no way to return an error, so it is logged here; callers of load get it
    // in `error` instead.
    if (!load(Assets::contentDir() / "quality.json", error)) Log::line(error + "; using one default quality level");
}

// Forgets the chosen level along with the list; the next accessor reads the file again and starts
// from its default.
void QualitySettings::reset() {
    levels_.clear();
    level_ = 0;
    loaded_ = false;
}

// Loads first because the clamp needs the real count. With three levels, 7 is logged and becomes
// 2.
void QualitySettings::setQualityLevel(int index) {
    ensureLoaded();
    const int clamped = std::clamp(index, 0, levelCount() - 1);
    if (clamped != index) Log::line(fmt::format("Quality level {} is outside 0 to {}; using {}", index, levelCount() - 1, clamped));
    level_ = clamped;
}

int QualitySettings::qualityLevel() {
    ensureLoaded();
    return level_;
}

int QualitySettings::levelCount() {
    ensureLoaded();
    return static_cast<int>(levels_.size());
}

// The index is clamped without a log line. The reference points into levels_, so a later load or
// reset leaves it dangling; fetch it again rather than keep it.
const QualityLevel& QualitySettings::level(int i) {
    ensureLoaded();
    return levels_[static_cast<size_t>(std::clamp(i, 0, levelCount() - 1))];
}

const QualityLevel& QualitySettings::current() { return level(qualityLevel()); }

// In level order, so a name's position is the index setQualityLevel takes.
std::vector<std::string> QualitySettings::names() {
    ensureLoaded();
    std::vector<std::string> out;
    for (const auto& l : levels_) out.push_back(l.name);
    return out;
}

/*
 * Turns clip files into AnimationClip objects and samples their key lists at a given time.
 * loadAsset reads and parses a file, then fromJson checks it piece by piece; a failed check throws
 * a ClipError, which fromJson turns into an error text and a null result. The sampling functions
 * lean on those checks, above all on key times that strictly grow. Rotation keys carry turns
 * worked out once at loading, which have to be made again if the keys change.
 */
#include "anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "scene/ContentFile.h"

// Clip files, content/clips/NAME.json:
//
//   {
//     "name": "run",             optional; the file name without ".json" when absent
//     "length": 0.8,             seconds, > 0; optional: the time of the last key when absent
//     "wrapMode": "loop",        "once" (default), "loop" or "clampForever"
//     "tracks": [
//       { "path": "Body/LegL",   child object relative to the animated one; "" = the object itself
//         "position": [[0, 0, 0, 0], [0.4, 0, 0.2, 0]],   keys [time, x, y, z]
//         "rotation": [[0, 0, 0, 0], [0.4, 30, 0, 0]],    Euler degrees, blended as quaternions
//         "scale":    [[0, 1, 1, 1]] }
//     ]
//   }
//
// Key times grow strictly within a channel and lie in [0, length]. A channel may be left out;
// the part's value for it is then not touched. Rotations between two keys take the shorter way,
// so a turn of 180 degrees or more needs keys in between.

namespace {

using nlohmann::json;

// Not derived from std::exception and caught only in fromJson, so the readers that call fail have
// to run inside its try block.
struct ClipError {
    std::string what;
};

[[noreturn]] void fail(std::string what) { throw ClipError{std::move(what)}; }

// convert turns the three numbers into the key's value: unchanged for position and scale, through
// Euler angles for rotation. An empty list is accepted and ends up the same as an absent channel.
template <class Key, class Convert>
std::vector<Key> readKeys(const json& j, const std::string& where, Convert convert) {
    if (!j.is_array()) fail(where + ": expected a list of keys [time, x, y, z]");
    std::vector<Key> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const json& k = j[i];
        const std::string at = fmt::format("{} key {}", where, i);
        if (!k.is_array() || k.size() != 4) fail(at + ": expected [time, x, y, z]");
        // Checked before get, which would otherwise throw the JSON library's own exception, and
        // fromJson does not catch that one.
        for (const auto& n : k)
            if (!n.is_number()) fail(at + ": expected numbers");
        const float t = k[0].get<float>();
        const Vec3 v(k[1].get<float>(), k[2].get<float>(), k[3].get<float>());
        // A number such as 1e39 is valid JSON but too large for a float, so it has to be caught
        // after the conversion.
        if (!std::isfinite(t) || !std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            fail(at + ": numbers must be finite");
        if (t < 0) fail(at + ": time must not be negative");
        // Two keys at the same time would make the divisor in sample zero.
        if (!keys.empty() && t <= keys.back().time) fail(at + ": key times must grow");
        keys.push_back({t, convert(v)});
    }
    return keys;
}

WrapMode readWrapMode(const json& j) {
    if (!j.is_string()) fail("wrapMode: expected \"once\", \"loop\" or \"clampForever\"");
    const std::string s = j.get<std::string>();
    if (s == "once") return WrapMode::Once;
    if (s == "loop") return WrapMode::Loop;
    if (s == "clampForever") return WrapMode::ClampForever;
    fail("wrapMode: unknown mode '" + s + "' (once, loop or clampForever)");
}

ClipTrack readTrack(const json& j, size_t index) {
    const std::string where = fmt::format("tracks[{}]", index);
    if (!j.is_object()) fail(where + ": expected an object");
    ClipTrack track;
    for (const auto& [key, value] : j.items()) {
        if (key == "path") {
            if (!value.is_string()) fail(where + ".path: expected a text");
            track.path = value.get<std::string>();
        } else if (key == "position") {
            track.position = readKeys<Vec3Key>(value, where + ".position", [](const Vec3& v) { return v; });
        } else if (key == "rotation") {
            track.rotation = readKeys<QuatKey>(value, where + ".rotation", [](const Vec3& v) { return math::fromEuler(v); });
            // Made from the finished keys, so there is one turn fewer than there are keys, the
            // count that sample checks for.
            track.rotationTurns = ClipTrack::turnsOf(track.rotation);
        } else if (key == "scale") {
            track.scale = readKeys<Vec3Key>(value, where + ".scale", [](const Vec3& v) { return v; });
        } else {
            // A misspelt channel is reported here instead of quietly leaving the part still.
            fail(where + ": unknown key '" + key + "' (path, position, rotation, scale)");
        }
    }
    // Asked for even when empty, so a forgotten path is not taken for the animated object itself.
    if (!j.contains("path")) fail(where + ": needs a \"path\" (\"\" for the animated object itself)");
    return track;
}

// Keys are in time order, so the last of each channel is its latest. A track without keys gives 0.
float lastKeyTime(const ClipTrack& t) {
    float last = 0;
    if (!t.position.empty()) last = std::max(last, t.position.back().time);
    if (!t.rotation.empty()) last = std::max(last, t.rotation.back().time);
    if (!t.scale.empty()) last = std::max(last, t.scale.back().time);
    return last;
}

// The index of the first key after t (1..n-1) for a key list of n >= 2 with t inside it.
template <class Key>
size_t segmentEnd(const std::vector<Key>& keys, float t) {
    // Leaving the first and last key out of the search keeps the result within 1..n-1. With keys
    // at 0, 0.4 and 0.8, a time of 0.4 gives index 2, the start of the second segment; with two
    // keys the range is empty and the result is 1.
    auto it = std::upper_bound(keys.begin() + 1, keys.end() - 1, t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

}  // namespace

// The words have to stay the ones readWrapMode accepts.
const char* wrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::ClampForever: return "clampForever";
    }
    return "?";
}

// Needs at least one key. Times outside the keys hold the nearest end value, so past these two
// checks there are two keys or more around t.
Vec3 ClipTrack::sample(const std::vector<Vec3Key>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t hi = segmentEnd(keys, t);
    const Vec3Key& a = keys[hi - 1];
    const Vec3Key& b = keys[hi];
    // The share of the segment already passed: between keys at 0 and 0.4, a time of 0.1 gives
    // 0.25.
    const float u = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

Quat ClipTrack::sample(const std::vector<QuatKey>& keys, float t) { return sample(keys, {}, t); }

Quat ClipTrack::sample(const std::vector<QuatKey>& keys, const std::vector<KeyTurn>& turns, float t) {
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    const size_t hi = segmentEnd(keys, t);
    const QuatKey& a = keys[hi - 1];
    const QuatKey& b = keys[hi];
    const float u = (t - a.time) / (b.time - a.time);
    // Without matching turns the work is done from the keys. An empty list always lands here,
    // since at least two keys are left at this point.
    if (turns.size() + 1 != keys.size()) return glm::slerp(a.value, b.value, u);
    // glm::slerp's own steps, with what depends on the two keys alone taken from the turn.
    const KeyTurn& turn = turns[hi - 1];
    const Quat& x = a.value;
    const Quat& z = turn.to;
    // For nearly equal turns the sine is close to zero and unfit as a divisor, so the components
    // are mixed linearly.
    if (turn.straight) return Quat(glm::mix(x.w, z.w, u), glm::mix(x.x, z.x, u), glm::mix(x.y, z.y, u), glm::mix(x.z, z.z, u));
    return (std::sin((1.0f - u) * turn.angle) * x + std::sin(u * turn.angle) * z) / turn.sinAngle;
}

std::vector<KeyTurn> ClipTrack::turnsOf(const std::vector<QuatKey>& keys) {
    // The size is unsigned, so taking 1 from an empty list would wrap round to a huge count.
    std::vector<KeyTurn> turns(keys.empty() ? 0 : keys.size() - 1);
    for (size_t i = 0; i < turns.size(); ++i) {
        KeyTurn& turn = turns[i];
        turn.to = keys[i + 1].value;
        float cosTheta = glm::dot(keys[i].value, turn.to);
        // A quaternion and its negative are the same turn, and a negative dot product means the
        // long way round. At -0.9 the flip gives an angle of about 0.45 instead of 2.69 radians.
        if (cosTheta < 0.0f) {
            turn.to = -turn.to;
            cosTheta = -cosTheta;
        }
        // Also keeps acos within its range when rounding lifts the cosine a little above 1. angle
        // and sinAngle are not set for a straight turn, and sample does not read them there.
        turn.straight = cosTheta > 1.0f - glm::epsilon<float>();
        if (!turn.straight) {
            turn.angle = std::acos(cosTheta);
            turn.sinAngle = std::sin(turn.angle);
        }
    }
    return turns;
}

std::shared_ptr<AnimationClip> AnimationClip::fromJson(const json& doc, const std::string& defaultName, std::string& error) {
    try {
        if (!doc.is_object()) fail("expected an object with \"tracks\"");
        auto clip = std::make_shared<AnimationClip>();
        clip->name = defaultName;
        bool haveLength = false;
        for (const auto& [key, value] : doc.items()) {
            if (key == "name") {
                if (!value.is_string() || value.get<std::string>().empty()) fail("name: expected a non-empty text");
                clip->name = value.get<std::string>();
            } else if (key == "length") {
                if (!value.is_number()) fail("length: expected a number of seconds");
                clip->length = value.get<float>();
                // Written as a negated comparison so that a NaN fails too.
                if (!(clip->length > 0) || !std::isfinite(clip->length)) fail("length: must be more than 0");
                haveLength = true;
            } else if (key == "wrapMode") {
                clip->wrapMode = readWrapMode(value);
            } else if (key == "tracks") {
                if (!value.is_array()) fail("tracks: expected a list");
                std::set<std::string> paths;
                for (size_t i = 0; i < value.size(); ++i) {
                    clip->tracks.push_back(readTrack(value[i], i));
                    // A path may appear once per clip, as two tracks for one part would write the
                    // same values over each other.
                    if (!paths.insert(clip->tracks.back().path).second)
                        fail(fmt::format("tracks[{}]: path '{}' appears twice", i, clip->tracks.back().path));
                }
            } else {
                fail("unknown key '" + key + "' (name, length, wrapMode, tracks)");
            }
        }
        // Length and keys are compared only after the loop, because the file may give them in
        // either order.
        float last = 0;
        for (const auto& t : clip->tracks) last = std::max(last, lastKeyTime(t));
        if (!haveLength) {
            // A clip whose keys all lie at time 0 is a still pose and has to state its length.
            if (!(last > 0)) fail("length: absent, and no key lies after time 0 to take it from");
            clip->length = last;
        } else if (last > clip->length) {
            // A key exactly at the length is allowed; one at 0.8 in a clip of 0.5 s is refused,
            // since it lies outside the playing time.
            fail(fmt::format("a key at {} s lies after the clip's length {} s", last, clip->length));
        }
        return clip;
    } catch (const ClipError& e) {
        error = e.what;
        return nullptr;
    }
}

std::shared_ptr<AnimationClip> AnimationClip::loadAsset(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) {
        error = file.string() + ": cannot read the clip (" + why + ")";
        return nullptr;
    }
    json doc;
    if (!ContentFile::parseJson(text, doc, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    // The stem is the fallback name, so run.json becomes \"run\" unless the file names itself.
    auto clip = fromJson(doc, file.stem().string(), error);
    // fromJson does not know the file, so its path is put in front of the message here.
    if (!clip) error = file.string() + ": " + error;
    return clip;
}

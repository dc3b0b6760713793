#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scene/Math.h"

// What a clip does at its end.
enum class WrapMode {
    Once,          // stops and rewinds when it reaches its end
    Loop,          // starts again from the beginning
    ClampForever,  // holds the last pose and keeps playing
};

struct Vec3Key {
    float time;  // seconds from the clip's start
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;  // written as Euler degrees in the file
};

// The key frames of one part of the animated object. Each channel may be empty (left alone).
struct ClipTrack {
    std::string path;  // child path relative to the animated object; "" = the object itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;

    // Linear between the keys around `t`, holding the first and last values outside them.
    static Vec3 sample(const std::vector<Vec3Key>& keys, float t);
    // Spherical linear (shortest way) between the keys around `t`.
    static Quat sample(const std::vector<QuatKey>& keys, float t);
};

// A clip of key frames, content/clips/NAME.json. The animation player knows it by `name`.
class AnimationClip {
public:
    std::string name;
    float length = 1.0f;  // seconds, > 0
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipTrack> tracks;

    static std::shared_ptr<AnimationClip> loadAsset(const std::filesystem::path& file, std::string& error);
    // From a parsed document; `defaultName` names a clip whose file gives no "name".
    static std::shared_ptr<AnimationClip> fromJson(const nlohmann::json& doc, const std::string& defaultName,
                                                   std::string& error);
};

const char* wrapModeName(WrapMode mode);

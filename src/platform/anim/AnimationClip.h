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

// The turn from one rotation key to the next: the part of the spherical blend between them that
// does not depend on where a sample falls, worked out once when a clip is read.
struct KeyTurn {
    Quat to{1.0f, 0.0f, 0.0f, 0.0f};  // the next key, on the same side as this one
    float angle = 0.0f;
    float sinAngle = 0.0f;
    bool straight = false;  // keys too close for the spherical blend: blended linearly
};

// The key frames of one part of the animated object. Each channel may be empty (left alone).
struct ClipTrack {
    std::string path;  // child path relative to the animated object; "" = the object itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
    std::vector<KeyTurn> rotationTurns;  // turnsOf(rotation), made when the clip is read

    // Linear between the keys around `t`, holding the first and last values outside them.
    static Vec3 sample(const std::vector<Vec3Key>& keys, float t);
    // Spherical linear (shortest way) between the keys around `t`; with the keys' turns (one
    // fewer than the keys) the same blend without working the turn out again.
    static Quat sample(const std::vector<QuatKey>& keys, float t);
    static Quat sample(const std::vector<QuatKey>& keys, const std::vector<KeyTurn>& turns, float t);
    static std::vector<KeyTurn> turnsOf(const std::vector<QuatKey>& keys);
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

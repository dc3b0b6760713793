#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "anim/Animation.h"
#include "anim/AnimationClip.h"
#include "anim/AnimationState.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "core/RunState.h"
#include "game/GameRegistry.h"
#include "runner/AnimationManager.h"
#include "scene/Assets.h"

// The hero's clips as the state machine names them, each of one second and holding its last pose,
// so a clip's normalised time is simply the seconds it has played.
inline const std::vector<std::pair<std::string, std::string>>& heroClipSets() {
    // animation set field -> clip name
    static const std::vector<std::pair<std::string, std::string>> sets{
        {"run", "run"},           {"turnLeft", "turnLeft"}, {"turnRight", "turnRight"}, {"jumpUp", "jumpUp"},
        {"jumpLoop", "jumpLoop"}, {"jumpDown", "jumpDown"}, {"roll", "roll"},           {"slide", "slide"},
        {"needles", "needles"},   {"dead", "dead"},         {"fly", "fly"},             {"flyLeft", "flyLeft"},
        {"flyRight", "flyRight"}, {"flyUp", "flyUp"},
    };
    return sets;
}

// Puts the test clips into the asset cache under clips/test/NAME.json.
inline void putHeroClips() {
    for (const auto& [field, name] : heroClipSets()) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = 1.0f;
        c->wrapMode = WrapMode::ClampForever;
        Assets::put<AnimationClip>("clips/test/" + name + ".json", c);
    }
}

// The "Animation" and "AnimationManager" components of a hero using the test clips; each set's
// speed factor is `speedAnimation` unless `except` names it (then it has no clip at all).
inline std::string heroAnimationComponents(float speedAnimation = 1.0f, std::string_view without = "") {
    std::string clips;
    std::string sets;
    for (const auto& [field, name] : heroClipSets()) {
        if (field == without) continue;
        if (!clips.empty()) clips += ", ";
        clips += "\"clips/test/" + name + ".json\"";
        sets += ", \"" + field + "\": {\"animation\": \"clips/test/" + name +
                ".json\", \"speedAnimation\": " + std::to_string(speedAnimation) + "}";
    }
    return "{\"type\": \"Animation\", \"playAutomatically\": false, \"clips\": [" + clips + "]}, " +
           "{\"type\": \"AnimationManager\"" + sets + "}";
}

// An engine with every component type registered and the game's run state at program start.
class RunnerFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        static const bool registered = [] {
            registerPlatformTypes();
            registerGameTypes();
            return true;
        }();
        (void)registered;
        resetRunState();
        putHeroClips();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        resetRunState();
    }

    static std::string stateName(const AnimationManager& m) { return std::string(AnimationManager::nameOf(m.animationState)); }
    static void setState(AnimationManager& m, std::string_view name) {
        m.animationState = AnimationManager::stateNamed(name);
        ASSERT_NE(m.animationState, nullptr) << name;
    }
};

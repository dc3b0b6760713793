// Sampling cost of the animation players: 20 objects of 15 parts, each playing a looping clip
// that keys position, rotation and scale of every part.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "anim/Animation.h"
#include "anim/AnimationSystem.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"

namespace {

// Times one pass of animation sampling over a fixed set of objects, first with one clip playing,
// then with two clips blended. makeClip generates the keys, Rig builds an engine and starts every
// player, and only sampleAll runs inside the timed loop. It calls the players directly, so the
// engine's frame loop stays out of the figure.
constexpr int kObjects = 20;
constexpr int kParts = 15;  // the object itself and 14 children
constexpr int kKeys = 6;
constexpr float kDt = 1.0f / 60.0f;

std::string partPath(int i) { return i == 0 ? "" : "Part" + std::to_string(i); }

std::shared_ptr<AnimationClip> makeClip(const std::string& name, float phase) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->wrapMode = WrapMode::Loop;
    for (int p = 0; p < kParts; ++p) {
        ClipTrack t;
        t.path = partPath(p);
        for (int k = 0; k < kKeys; ++k) {
            // The cast keeps this from being an integer division, which would give 0 for every key
            // but the last. The six keys fall at 0, 0.2 and so on up to 1.0, the clip's length.
            const float time = static_cast<float>(k) / (kKeys - 1);
            // Part 0 holds v at the phase, since k * p is 0 there, while part 14 climbs by 14 a
            // key and ends at 70 in "run" and 71 in "roll".
            const float v = phase + static_cast<float>(k * p);
            t.position.push_back({time, Vec3(v, v * 0.5f, -v)});
            t.rotation.push_back({time, math::fromEuler(Vec3(v * 7, v * 11, v * 3))});
            t.scale.push_back({time, Vec3(1.0f + 0.1f * k)});
        }
        clip->tracks.push_back(std::move(t));
    }
    return clip;
}

struct Rig {
    Engine engine;
    Rig(bool crossFading) {
        registerAnimationTypes();
        installAnimation(engine, AppOptions{});
        auto run = makeClip("run", 0.0f);
        auto roll = makeClip("roll", 1.0f);
        for (int o = 0; o < kObjects; ++o) {
            SceneObject& obj = engine.createObject("Runner" + std::to_string(o));
            for (int p = 1; p < kParts; ++p) obj.addChild(std::make_unique<SceneObject>(partPath(p)));
            auto& anim = obj.addComponent<Animation>();
            // Both clips are added in either mode, so the two benchmarks differ only in the
            // crossFade call.
            anim.addClip(run);
            anim.addClip(roll);
            anim.play("run");
            // A fade that never ends: both clips stay blended for the whole run.
            if (crossFading) anim.crossFade("roll", 1e9f);
        }
    }
    void sampleAll() {
        for (Animation* a : Animation::activePlayers()) a->sample(kDt);
    }
};

void BM_Sample20PlayingClips(benchmark::State& state) {
    Rig rig(false);
    for (auto _ : state) rig.sampleAll();
    state.SetLabel("20 objects x 15 parts, one clip each");
}
BENCHMARK(BM_Sample20PlayingClips)->Unit(benchmark::kMicrosecond);

void BM_Sample20CrossFades(benchmark::State& state) {
    Rig rig(true);
    for (auto _ : state) rig.sampleAll();
    state.SetLabel("20 objects x 15 parts, two clips blended");
}
BENCHMARK(BM_Sample20CrossFades)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The run scene "game" as it ships, headless, with the bot playing at the track's top speed:
//   - the plain frame;
//   - the frame with the magnet, double coins and boots on and 30 coins inside the magnet's
//     field (the coins it pulls in and takes are put back between frames, outside the timing).
// It prints the medians of its own 600-frame runs (BD_BENCH_FRAMES=N for N) and their ratio, by
// the wall clock:
//   build/release/run_powerups_bench
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "BenchTiming.h"
#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "runner/Controller.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Random.h"

namespace {

std::unique_ptr<BenchGame> startRun() {
    auto r = std::make_unique<BenchGame>();
    AppOptions opts;
    opts.headless = true;
    startBenchGame(*r, "run_powerups_bench", opts, false).addComponent<GameBot>();
    playToTopSpeed(*r->engine);
    return r;
}

Controller& hero(Engine& e) { return *e.findWithTag("Player")->getComponent<Controller>(); }

// The three power-ups on, as their pick-ups leave them, and far from running out.
void powerUpsOn(Engine& e) {
    Controller& c = hero(e);
    ControllerState::magnetOn = ControllerState::x2On = true;
    c.magObj->setActive(true);
    c.magObj2->setActive(true);
    c.BoteOn();
    ControllerState::timer7 = ControllerState::timer5 = ControllerState::timer4 = -1e6f;
}

// Keeps `count` coins inside the magnet's field, scattered over it.
void topUpCoins(Engine& e, std::vector<Ref<SceneObject>>& coins, int count) {
    SceneObject& coin = Templates::get("templates/pickups/coin.json");
    const Vec3 centre = hero(e).magObj2->transform().position();
    std::erase_if(coins, [](const Ref<SceneObject>& r) { return !r || r->destroyPending(); });
    int k = static_cast<int>(coins.size());
    while (static_cast<int>(coins.size()) < count) {
        const Vec3 at = centre + Vec3(-3.0f + 1.5f * static_cast<float>(k % 5), -0.8f, -4.0f + 1.6f * static_cast<float>((k / 5) % 6));
        coins.emplace_back(&e.instantiate(coin, at, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
        ++k;
    }
}

}  // namespace

int main() {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    const int kFrames = std::getenv("BD_BENCH_FRAMES") ? std::atoi(std::getenv("BD_BENCH_FRAMES")) : 600;
    double plain = 0.0;
    double powered = 0.0;
    int collected = 0;
    {
        auto r = startRun();
        plain = medianMicros(kFrames, [&] { r->engine->tick(); });
    }
    {
        auto r = startRun();
        Engine& e = *r->engine;
        powerUpsOn(e);
        std::vector<Ref<SceneObject>> coins;
        topUpCoins(e, coins, 30);
        e.tick();  // the field reports its coins from the first step on
        std::vector<double> t;
        const int before = ControllerState::coinCount;
        for (int i = 0; i < kFrames; ++i) {
            topUpCoins(e, coins, 30);
            t.push_back(medianMicros(1, [&] { e.tick(); }));
        }
        collected = ControllerState::coinCount - before;
        powered = median(t);
    }
    std::printf("plain run frame: median %.1f us\n", plain);
    std::printf("magnet, double coins and boots on, 30 coins in the field: median %.1f us (%.2fx the plain frame), %d coins drawn in over %d frames\n",
                powered, powered / plain, collected, kFrames);
    return 0;
}

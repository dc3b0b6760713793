// The menu with the daily gift asking a time service that never answers: how long each frame
// takes while the set-up waits (the frame loop must never wait for the network), and how long
// the set-up waits before it gives up. The same menu without the online check is the baseline.
// Windowed when a display is there (xvfb-run -a build/release/online_time_bench), else headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "LoopbackHttp.h"
#include "ads/HouseAdNetwork.h"
#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "audio/AudioListener.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "input/Input.h"
#include "prefs/PrefStore.h"
#include "render/RenderSystem.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    std::vector<double> frameMs;
    double waitedSeconds = 0;
    bool gaveUp = false;
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The shipped menu, its gift panel set to ask `url` (or not to ask at all).
std::string menuAsking(const std::string* url) {
    std::ifstream in(Assets::contentDir() / "scenes/menu.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    std::function<void(nlohmann::json&)> visit = [&](nlohmann::json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["type"] == "DailyGiftController" && url) {
                    c["UseOnlineTime"] = true;
                    c["OnlineTimeUrl"] = *url;
                }
        if (o.contains("children"))
            for (auto& ch : o["children"]) visit(ch);
    };
    for (auto& o : scene["objects"]) visit(o);
    return scene.dump();
}

// Frames at about 60 per second on the real clock until the gift's set-up ends (or, without
// the online check, for `frames` frames).
Figures play(const std::string* url, int frames, bool windowed) {
    Figures f;
    resetRunState();
    Input::reset();
    AudioListener::reset();
    HouseAdNetwork::get().reset();
    TempDir data;
    AppOptions opts;
    opts.headless = !windowed;
    opts.dataDir = data.path();
    AppOptions::setCurrent(opts);
    std::string error;
    auto engine = std::make_unique<Engine>();
    installInput(*engine, opts);
    installPhysics(*engine, opts);
    installAnimation(*engine, opts);
    installAudio(*engine, opts);
    const bool rendering = installRender(*engine, opts, error);
    if (rendering) installUi(*engine, opts);
    if (!rendering || !SaveSystem::start(data.path(), Assets::contentDir(), error) ||
        !engine->loadSceneFromText(menuAsking(url), "menu", error)) {
        std::fprintf(stderr, "online_time_bench: %s\n", error.c_str());
        std::exit(1);
    }
    if (auto* r = engine->system<RenderSystem>()) r->setVsync(false);
    auto* gift = engine->find("Menu/DailyGift")->getComponent<DailyGiftController>();
    const auto start = Clock::now();
    auto last = start;
    for (int i = 0; url ? !gift->setupDone() : i < frames; ++i) {
        const auto a = Clock::now();
        engine->tick(std::chrono::duration<float>(a - last).count());
        last = a;
        const auto b = Clock::now();
        f.frameMs.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        std::this_thread::sleep_until(a + std::chrono::microseconds(16667));
        if (std::chrono::duration<double>(b - start).count() > 30) break;
    }
    f.waitedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    f.gaveUp = gift->setupDone() && !gift->CanUserGetGift;
    PrefStore::close();
    engine.reset();
    HouseAdNetwork::get().reset();
    return f;
}

}  // namespace

int main() {
    Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
    registerPlatformTypes();
    registerGameTypes();
    std::string error;
    if (!Layers::load(Assets::contentDir(), error)) {
        std::fprintf(stderr, "online_time_bench: %s\n", error.c_str());
        return 1;
    }
    const bool windowed = std::getenv("DISPLAY") != nullptr;
    LoopbackHttp hanging(LoopbackHttp::Mode::hang);
    hanging.hangSeconds = 60;
    const std::string url = hanging.url();
    const Figures asking = play(&url, 0, windowed);
    const Figures plain = play(nullptr, static_cast<int>(asking.frameMs.size()), windowed);
    std::printf("%s menu, time service hanging: set-up gave up after %.2f s (%s), %zu frames\n",
                windowed ? "windowed" : "headless", asking.waitedSeconds, asking.gaveUp ? "no-internet outcome" : "?",
                asking.frameMs.size());
    std::printf("frame while asking:  median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(asking.frameMs, 0.5),
                percentile(asking.frameMs, 0.99), percentile(asking.frameMs, 1.0));
    std::printf("frame without asking: median %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(plain.frameMs, 0.5),
                percentile(plain.frameMs, 0.99), percentile(plain.frameMs, 1.0));
    std::printf("median ratio asking / not asking: %.2f\n", percentile(asking.frameMs, 0.5) / percentile(plain.frameMs, 0.5));
    return 0;
}

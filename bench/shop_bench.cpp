// The wardrobe shop's costs, headless, on the shipped menu scene:
//   - CharBuy's frame with the shop open (about 25 encrypted reads, every label and model set)
//     against its frame with the shop closed (the worn outfit and the upgrade panel only);
//   - the whole menu frame with the shop open against closed;
//   - a purchase with its flush to disk (one SQLite transaction), which runs between frames.
//
//   build/release/shop_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "prefs/PrefStore.h"
#include "scene/Assets.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"

namespace {

// The menu scene in a headless engine with a save folder of its own under /tmp.
struct Menu {
    std::filesystem::path dir;
    std::unique_ptr<Engine> engine;
    CharBuy* shop = nullptr;

    Menu() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bd-shop-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        Assets::setContentDir(BD_SOURCE_CONTENT_DIR);
        registerPlatformTypes();
        registerGameTypes();
        std::string error;
        if (!Layers::load(Assets::contentDir(), error) || !SaveSystem::start(dir, Assets::contentDir(), error)) fail(error);
        engine = std::make_unique<Engine>();
        engine->setFixedFrameTime(1.0f / 60.0f);
        AppOptions options;
        options.headless = true;
        installInput(*engine, options);
        installPhysics(*engine, options);
        installAnimation(*engine, options);
        installAudio(*engine, options);
        installUi(*engine, options);
        if (!engine->loadBuildList(error) || !engine->loadSceneNow("menu", error)) fail(error);
        engine->runFrames(5);
        shop = engine->find("Shop")->getComponent<CharBuy>();
    }
    ~Menu() {
        engine.reset();
        PrefStore::close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void fail(const std::string& error) {
        std::cerr << error << '\n';
        std::abort();
    }
    // The shop open at a cap, or closed.
    void setOpen(bool open) {
        shop->shopping = open;
        shop->itemNumer = 7;
    }
};

Menu& menu() {
    static Menu m;
    return m;
}

void BM_CharBuyFrame(benchmark::State& state) {
    Menu& m = menu();
    m.setOpen(state.range(0) != 0);
    for (auto _ : state) m.shop->update();
    state.SetLabel(state.range(0) ? "shop open" : "shop closed");
}
BENCHMARK(BM_CharBuyFrame)->Arg(1)->Arg(0);

void BM_MenuFrame(benchmark::State& state) {
    Menu& m = menu();
    m.setOpen(state.range(0) != 0);
    for (auto _ : state) m.engine->tick();
    state.SetLabel(state.range(0) ? "shop open" : "shop closed");
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(0);

// A cap bought and flushed: the wear key, the owned flag and the purse in one transaction.
void BM_PurchaseWithFlush(benchmark::State& state) {
    Menu& m = menu();
    m.setOpen(true);
    for (auto _ : state) {
        state.PauseTiming();
        SPrefs::SetInt(SaveKeys::acoin, 1000);
        SPrefs::DeleteKey(SaveKeys::c4_pp.name);
        PrefStore::save();
        m.shop->update();
        state.ResumeTiming();
        m.shop->Buy();
    }
}
BENCHMARK(BM_PurchaseWithFlush)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

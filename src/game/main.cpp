/*
 * Wires the game into the application shell by filling a set of hooks and handing them to
 * App::run. One statistics object serves the hooks for start, frame end, progress and summary. Its
 * opening reads need the saved state, so the start hook brings up the save system first and gives
 * up if that fails.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "core/SaveSystem.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "game/GameRegistry.h"
#include "game/PlayStats.h"
#include "scene/Assets.h"

int main(int argc, char** argv) {
    // Static storage lets the lambdas below use it without capturing it.
    static PlayStats stats;
    GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    hooks.start = [](const AppOptions& options, std::string& error) {
        if (!SaveSystem::start(options.dataDir, Assets::contentDir(), error)) return false;
        stats.begin();
        return true;
    };
    hooks.frameDone = [](Engine& engine) { stats.frameDone(engine); };
    hooks.progress = [] { return stats.progressText(); };
    hooks.sceneReady = [](Engine& engine, const AppOptions& options) {
        if (!options.bot) return;
        SceneObject& player = engine.createObject("Bot");
        // Both bot components sit on one object that outlives scene changes, so their counters
        // cover the whole session and the summary can still find it by name.
        player.setKeepOnSceneChange(true);
        player.addComponent<Bot>();
        player.addComponent<GameBot>();
    };
    hooks.summary = [](nlohmann::json& out) {
        out["distance"] = std::round(static_cast<double>(GenerationState::Distance) * 10.0) / 10.0;
        out["speed"] = GenerationState::speed;
        out["coins"] = ControllerState::coinCount;
        out["dead"] = ControllerState::die;
        stats.addTo(out);
        if (Engine* e = Engine::current()) {
            if (SceneObject* b = e->find("Bot")) {
                if (auto* bot = b->getComponent<Bot>()) out["swipes"] = bot->swipes();
                if (auto* g = b->getComponent<GameBot>()) {
                    out["giftsTaken"] = g->gifts();
                    out["shopVisits"] = g->shopVisits();
                    out["revives"] = g->revives();
                    out["advertsClosed"] = g->advertsClosed();
                    out["resultsRead"] = g->resultsRead();
                }
            }
        }
    };
    return App::run(argc, argv, hooks);
}

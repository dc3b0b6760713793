/*
 * Fills a table of hooks and hands it to App::run, whose result becomes the exit code of the
 * process. The hooks tie the app's loop to the game: they open the save, record or replay runs,
 * add the bot and gather the figures of the session. One PlayStats object serves start, frameDone,
 * progress and summary, so those hooks speak of the same session. When a replay is asked for, the
 * hooks also name the first scene, print a verdict and decide the exit code.
 */
#include <cmath>
#include <iostream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "core/Replays.h"
#include "core/SaveSystem.h"
#include "core/TutorialProgress.h"
#include "game/Bot.h"
#include "game/GameBot.h"
#include "game/GameRegistry.h"
#include "game/PlayStats.h"
#include "runner/Controller.h"
#include "scene/Assets.h"

int main(int argc, char** argv) {
    // Static storage lets the lambdas below use it without a capture.
    static PlayStats stats;
    GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    hooks.start = [](const AppOptions& options, std::string& error) {
        if (!SaveSystem::start(options.dataDir, Assets::contentDir(), error)) return false;
        // The first run teaches a player; a seeded, a bot's, a replayed or a headless session
        // plays its runs as they always have.
        TutorialProgress::setSessionTeaches(!options.headless && !options.bot && !options.botSkill && !options.seed &&
                                            options.replay.empty());
        // Comes after the save is open, because it reads the starting purse and item count there;
        // without an open store it would leave the purse checks off for the session.
        stats.begin();
        return true;
    };
    hooks.engineReady = [](Engine& engine, const AppOptions& options, std::string& error) {
        // A run is over when its results are on screen.
        Replays::install(engine, options.dataDir, [] {
            // Answers false at the first link that is absent (engine, hero, controller, panel), so
            // it can be asked in a scene without a hero.
            Engine* e = Engine::current();
            SceneObject* hero = e ? e->findWithTag("Player") : nullptr;
            Controller* c = hero ? hero->getComponent<Controller>() : nullptr;
            return c && c->gameOv && c->gameOv->activeInHierarchy();
        });
        return options.replay.empty() || Replays::prepareFromOptions(options.replay, options.headless, error);
    };
    hooks.firstScene = [] { return AppOptions::current().replay.empty() ? std::string() : std::string(Replays::kRunScene); };
    hooks.beforeFrame = [](Engine& engine) { return Replays::beforeFrame(engine); };
    // The stats need every frame: a death shows only as the die flag changing from one frame to
    // the next, and a new scene as a changed load count.
    hooks.frameDone = [](Engine& engine) {
        Replays::frameDone(engine);
        stats.frameDone(engine);
    };
    hooks.quit = [] {
        const bool replayed = !AppOptions::current().replay.empty();
        Replays::quit();
        if (!replayed) return;
        // Divergence is tested before an early end, so a replay that diverged and then stopped
        // short is reported by the frame where it diverged.
        const Replays::Verdict& v = Replays::verdict();
        if (v.divergedAt)
            std::cout << fmt::format("replay: diverged at frame {} ({:.2f} s into the run): {} of {} checks matched",
                                     *v.divergedAt, v.seconds, v.checksPassed, v.checks)
                      << std::endl;
        else if (!v.ended)
            std::cout << fmt::format("replay: stopped after {} of {} frames: {} of {} checks matched", v.frames,
                                     Replays::current().frames.size(), v.checksPassed, v.checks)
                      << std::endl;
        else
            std::cout << fmt::format("replay: every checksum matched ({} checks over {} frames, {:.2f} s)", v.checks,
                                     v.frames, v.seconds)
                      << std::endl;
    };
    hooks.exitCode = [] {
        if (AppOptions::current().replay.empty()) return 0;
        const Replays::Verdict& v = Replays::verdict();
        // A replay has to reach its end without diverging to give 0: one stopped at frame 300 of
        // 900 gives 1 even if its checks had matched so far.
        return v.ended && !v.divergedAt ? 0 : 1;
    };
    hooks.progress = [] { return stats.progressText(); };
    hooks.sceneReady = [](Engine& engine, const AppOptions& options) {
        if (!options.bot) return;
        // Kept over scene changes so that one pair of bots, with its counts, lasts from menu to
        // run and back. The summary finds it again by this name.
        SceneObject& player = engine.createObject("Bot");
        player.setKeepOnSceneChange(true);
        player.addComponent<Bot>();
        player.addComponent<GameBot>();
    };
    hooks.summary = [](nlohmann::json& out) {
        // Rounded to tenths in double: 12.34 becomes 123.4, then 123, then 12.3. These entries are
        // the run state as it stands now, while stats.addTo adds the totals of the session.
        out["distance"] = std::round(static_cast<double>(GenerationState::Distance) * 10.0) / 10.0;
        out["speed"] = GenerationState::speed;
        out["coins"] = ControllerState::coinCount;
        out["dead"] = ControllerState::die;
        stats.addTo(out);
        if (!AppOptions::current().replay.empty()) {
            const Replays::Verdict& v = Replays::verdict();
            // Uses the same test for a match as the exit code, and writes a null divergedAt when
            // nothing diverged. The recorded distance is rounded like the one above, so the two
            // can be compared.
            out["replay"] = {{"frames", v.frames},
                             {"checks", v.checks},
                             {"matched", v.ended && !v.divergedAt},
                             {"divergedAt", v.divergedAt ? nlohmann::json(*v.divergedAt) : nlohmann::json()},
                             {"recordedDistance", std::round(static_cast<double>(Replays::current().result.distance) * 10.0) / 10.0},
                             {"recordedCoins", Replays::current().result.coins}};
        }
        // Without an engine or a bot these keys are left out rather than written as zero, and the
        // skill figures appear only when a skill was set.
        if (Engine* e = Engine::current()) {
            if (SceneObject* b = e->find("Bot")) {
                if (auto* bot = b->getComponent<Bot>()) {
                    out["swipes"] = bot->swipes();
                    if (AppOptions::current().botSkill) {
                        out["botSkill"] = *AppOptions::current().botSkill;
                        out["swipesMissed"] = bot->missedSwipes();
                        out["swipesLate"] = bot->lateSwipes();
                    }
                }
                if (auto* g = b->getComponent<GameBot>()) {
                    out["giftsTaken"] = g->gifts();
                    out["menuVisits"] = g->menuVisits();
                    out["shopVisits"] = g->shopVisits();
                    out["revives"] = g->revives();
                    if (AppOptions::current().botSkill) out["revivesDeclined"] = g->revivesDeclined();
                    out["advertsClosed"] = g->advertsClosed();
                    out["resultsRead"] = g->resultsRead();
                }
            }
        }
    };
    return App::run(argc, argv, hooks);
}

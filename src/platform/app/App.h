#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/AppOptions.h"

class Engine;

// What the game adds to the engine's start-up and shut-down.
struct GameHooks {
    std::function<void()> registerTypes;
    // After the engine services are up, before the first scene: open the saves and the like.
    std::function<bool(const AppOptions&, std::string& error)> start;
    // Before the first scene loads (the game hooks the engine's scene changes here). False with
    // a sentence in `error` stops the program.
    std::function<bool(Engine&, const AppOptions&, std::string& error)> engineReady;
    // The first scene to load instead of the option's or the build list's (a replay's run).
    std::function<std::string()> firstScene;
    // Before every frame; false skips the frame's simulation (a paused replay) and only draws.
    std::function<bool(Engine&)> beforeFrame;
    // After the first scene is in (the bot attaches here).
    std::function<void(Engine&, const AppOptions&)> sceneReady;
    // After every frame (the game's own figures follow the play here).
    std::function<void(Engine&)> frameDone;
    // Appended to each progress line of a headless run: ", 12.3 m, 4 coins" and the like.
    std::function<std::string()> progress;
    // Adds the game's figures to the one-line summary of a headless run; called while the
    // preference store is still open.
    std::function<void(nlohmann::json&)> summary;
    // Normal quit: flush what must be kept.
    std::function<void()> quit;
    // The program's exit code when the run itself went well (a replay that diverged says 1).
    std::function<int()> exitCode;
};

class App {
public:
    // The whole program: options, content, engine services, the first scene, the frame loop.
    static int run(int argc, char** argv, const GameHooks& hooks);
};

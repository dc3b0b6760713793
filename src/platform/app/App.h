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
    // After the first scene is in (the bot attaches here).
    std::function<void(Engine&, const AppOptions&)> sceneReady;
    // Adds the game's figures to the one-line summary of a headless run.
    std::function<void(nlohmann::json&)> summary;
    // Normal quit: flush what must be kept.
    std::function<void()> quit;
};

class App {
public:
    // The whole program: options, content, engine services, the first scene, the frame loop.
    static int run(int argc, char** argv, const GameHooks& hooks);
    // The player's data folder: --data-dir, else $XDG_DATA_HOME/bazaar-dash, else
    // ~/.local/share/bazaar-dash.
    static std::filesystem::path defaultDataDir();
};

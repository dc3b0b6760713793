#include "app/App.h"
#include "core/SaveSystem.h"
#include "game/GameRegistry.h"
#include "scene/Assets.h"

int main(int argc, char** argv) {
    GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    hooks.start = [](const AppOptions& options, std::string& error) {
        return SaveSystem::start(options.dataDir, Assets::contentDir(), error);
    };
    return App::run(argc, argv, hooks);
}

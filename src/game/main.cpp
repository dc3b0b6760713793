#include "app/App.h"
#include "game/GameRegistry.h"

int main(int argc, char** argv) {
    GameHooks hooks;
    hooks.registerTypes = registerGameTypes;
    return App::run(argc, argv, hooks);
}

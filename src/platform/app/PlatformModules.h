#pragma once
// The engine services, each installed into the engine by its own module. App::run installs
// them in this order; tests install the ones they need.
#include <string>

class Engine;
struct AppOptions;

void registerPlatformTypes();  // every platform component type, for the scene files

void registerPhysicsTypes();
void registerAnimationTypes();
void registerAudioTypes();
void registerRenderTypes();
void registerUiTypes();
void registerAdsTypes();  // the house advert network's view

void installInput(Engine& engine, const AppOptions& options);
void installPhysics(Engine& engine, const AppOptions& options);
void installAnimation(Engine& engine, const AppOptions& options);
void installAudio(Engine& engine, const AppOptions& options);
// The canvas and the immediate-mode pass (headless too: controls keep their state).
void installUi(Engine& engine, const AppOptions& options);
// Opens the window and GL context unless headless; false with a message when that fails.
bool installRender(Engine& engine, const AppOptions& options, std::string& error);

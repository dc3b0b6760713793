#pragma once
#include <cstdint>
#include <string>

#include "EngineFixture.h"

// The game as it ships, headless: every engine service a headless run has, the real content,
// every component type registered, and a fresh save folder of its own.
class GameFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads a scene of the shipped content; fails the test with the loader's message.
    void loadScene(const std::string& name);
    // Starts the engine afresh (a new clock, nothing loaded) with the given seed.
    void restart(uint64_t seed);

    TempDir saves;
};

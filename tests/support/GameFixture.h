#pragma once
#include <cstddef>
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

    // The street's obstacles, on the running game scene (after its first tick has switched the
    // blocks' variants on). Block 0 is the one under the hero.
    // Switches every variant of every block off: an empty street.
    void emptyStreet();
    // On that block, only `variant` (e.g. "Geo/Variant2") and in it only the obstacle `name`;
    // returns the obstacle, or null if the block or the obstacle is not there.
    SceneObject* onlyObstacle(size_t block, const std::string& variant, const std::string& name);
    // A flying carpet's pick-up right in front of the hero, as the street brings it.
    SceneObject& carpetAhead();
    // The house adverts as new and unpaced (every interstitial asked for is offered), for tests
    // of the adverts' own life; the network is put back as new when the test ends.
    void unpacedAdverts();

    TempDir saves;

private:
    bool advertsTouched_ = false;
};

#pragma once
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/SceneObject.h"

// A headless engine with the world's components, a fresh preference store and the run state at
// its program-start values; content comes from tests/fixtures/world.
class WorldFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first live object with this name path ("Track", "Rig/Guard").
    SceneObject& object(const std::string& path);
    // A copy of a fixture template in the running scene.
    SceneObject& copyOf(const std::string& templatePath);
    // Direct children of `o` that are active.
    static std::vector<std::string> activeChildren(const SceneObject& o);

    TempDir data;
};

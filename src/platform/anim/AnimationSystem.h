#pragma once
#include "app/EngineSystem.h"

// Samples every enabled animation player once per frame, after the updates (so a clip played
// in an update shows in the same frame's pose).
class AnimationSystem : public EngineSystem {
public:
    void afterUpdate() override;
};

#pragma once
#include <vector>

#include "core/RunState.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"
#include "world/BlockSpawner.h"

// One time in two switches on one of its block's power-up pick-ups, unless the block was made
// while the track was laying its first two blocks.
class PowerUpsGenerate : public BlockSpawner {
public:
    std::vector<Ref<SceneObject>> PowerUps;  // the block's power-ups, all inactive in the template

    void awake() override;

private:
    void blockStart() override;

    bool start = false;  // isStart as it stood when the block was made
};

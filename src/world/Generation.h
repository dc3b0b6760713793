#pragma once
#include <list>
#include <vector>

#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"

// The track: a short queue of blocks laid end to end along +z that comes towards the hero.
// Each frame it moves the blocks, counts the distance, raises the speed in steps and swaps the
// block that has fallen behind for a fresh one at the far end. Once the hero is dead it keeps
// the best distance ("ihs"). Which blocks come, and what is on them, is drawn from the street's
// own stream (StreetRandom), seeded as the track wakes.
class Generation : public Component, public GenerationState {
public:
    std::vector<Ref<SceneObject>> blocksPrefabs;  // block templates; a block's length is its local z scale
    float speedAddDistance = 50;                  // distance of the next speed step; doubles at every step
    float speedAdd = 0.5f;                        // added to speed at each step
    float speedMax = 14;                          // speed never goes above this
    int BlockCounth = 3;                          // blocks in the queue, 1 to 5

    void awake() override;
    void start() override;
    void update() override;
    // One speed step.
    void AddSpeed();

    // The live blocks, oldest (nearest the hero) first.
    const std::list<Ref<SceneObject>>& queue() const { return roads; }

private:
    // A uniformly chosen block template.
    SceneObject& chooseTemplate() const;
    void saveBestDistance();
    void recycle();

    std::list<Ref<SceneObject>> roads;
    // Beside roads, block for block: the template each was copied from, which it is kept aside
    // as when it leaves, to come back as a later block of that template.
    std::list<Ref<SceneObject>> roadTemplates;
    int speedBonus = 1;  // 3 during a flight
    int idist = 0;       // the best distance as last read from the store
    float posY = 0;      // height of the blocks
};

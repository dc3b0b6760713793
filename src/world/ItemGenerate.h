#pragma once
#include "core/RunState.h"
#include "scene/Ref.h"
#include "scene/SceneObject.h"
#include "world/BlockSpawner.h"

// Switches on one of its block's three obstacle variants, unless the block was made while the
// track was laying its first two blocks.
class ItemGenerate : public BlockSpawner {
public:
    Ref<SceneObject> ItemCase1;  // first obstacle variant (a child of the block), 4 chances in 9
    Ref<SceneObject> ItemCase2;  // second variant, 2 in 9
    Ref<SceneObject> ItemCase3;  // third variant, 3 in 9

    void awake() override;

private:
    void blockStart() override;

    bool n = false;  // isStart as it stood when the block was made
};

#pragma once
#include "scene/Component.h"

// Base of the components that decide a block's contents. It turns the engine's start hook into
// blockStart(), so a spawner may keep a working field named `start`.
class BlockSpawner : public Component {
protected:
    // Before the block's first frame.
    virtual void blockStart() = 0;

private:
    void start() final;
};

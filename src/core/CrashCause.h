#pragma once
#include <string_view>

#include "scene/Ref.h"

class SceneObject;

// What ended a run (or stopped it for a revive offer), as the hero's death routine saw it; the
// results panel names it.
enum class CrashCause { None, Cart, Crates, Carpet, Guard, Street, Obstacle };

// The results panel's words for a cause ("Hit a cart"); empty for None.
std::string_view crashCauseText(CrashCause cause);

// The obstacle a probe met, from the object its ray hit (a part of it, such as a cart's bed):
// the outermost of the object and its parents that is named as one of the street's obstacles
// ("Cart", "CartLong", "Crates", "HighCrates", "CarpetA", "Sacks", ...), and what hitting it is.
// Something unnamed is an obstacle of its own.
struct MetObstacle {
    SceneObject* object = nullptr;
    CrashCause cause = CrashCause::Obstacle;
};
MetObstacle obstacleOf(SceneObject& hit);

// The crash of the run in progress, shared by the hero, the chase camera and the screens. Not
// saved; the hero puts it back at the start of every run.
struct CrashState {
    static inline CrashCause cause = CrashCause::None;
    // The crash beat is on: the camera holds on the hero and the obstacle, and what follows the
    // crash (the advert, the revive offer's button and its clock) waits for it.
    static inline bool holding = false;
};

#pragma once
#include <vector>

#include "core/CrashCause.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class MeshRenderer;
class SceneObject;

// The beat between a crash and what follows it (the advert after a death, or the revive offer's
// button): for about a second the chase camera holds on the hero and what he met, which is
// marked in a warning red, so the player sees what happened. The run is already stopped then
// (after death, or while an offer stands), so the beat draws nothing at random and moves nothing
// of the street: a seeded run ends as it would without it.
class CrashBeat {
public:
    static constexpr float kLength = 1.0f;  // seconds

    // A crash with `cause`, into `obstacle` (none when he fell off the street). The cause is kept
    // for the results panel; a beat already on goes on unchanged.
    void begin(CrashCause cause, SceneObject* obstacle);
    // One frame of frame time; true in the frame the beat ends.
    bool tick(float dt);
    bool holding() const { return CrashState::holding; }
    // The obstacle goes back to its own colours (the run moves on after a revive).
    void unmark();
    // No beat and no mark, no cause (a new run).
    void reset();

private:
    void mark(SceneObject& obstacle);

    float left_ = 0.0f;
    struct Marked {
        Ref<MeshRenderer> renderer;
        Vec4 color;
    };
    std::vector<Marked> marked_;
};

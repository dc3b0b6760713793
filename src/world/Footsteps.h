#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class AudioClip;
class SceneObject;

// The hero's footsteps: a step sound chosen by the surface under him ("ground", "jumper" or
// "blocks"), one every 2.2 / speed seconds while he runs on it.
class Footsteps : public Component {
public:
    using ClipSet = std::vector<std::shared_ptr<AudioClip>>;

    Ref<SceneObject> AudioController;  // the object whose sound source plays the steps
    ClipSet way;       // steps on surfaces tagged "ground"
    ClipSet wood;      // steps on surfaces tagged "jumper"
    ClipSet material;  // steps on surfaces tagged "blocks"

    // ---- working fields ----
    float runSpeed = 0;   // the track's speed, refreshed each frame
    std::string curMat;   // tag of the surface last found under the hero
    bool crouch = false;  // the hero is rolling or sliding
    bool steps = true;    // ready for the next step sound

    void update() override;

    // One step: plays a clip of `clips` and waits out the step's length.
    Routine Run(ClipSet clips);

    static constexpr float kProbeLength = 10.0f;  // the surface probe looks this far down
};

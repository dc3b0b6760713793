#pragma once
#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Text;

// The results panel's best distance: the best run so far (this one included) and a mark when
// this run beat the best that stood when it began. Lives on an object that is active from the
// run's start, so it sees the best before the track stores a new one.
class BestDistance : public Component {
public:
    Ref<Text> bestText;        // "Best 1234"
    Ref<SceneObject> newBest;  // shown when this run is a new best
    int bestBefore = 0;        // the stored best when the run began, whole metres

    void start() override;
    void update() override;
};

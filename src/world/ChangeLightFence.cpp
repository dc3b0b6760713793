/*
 * Steps through the colours with two flags and one delayed call that renews itself after every
 * change.
 */
#include "world/ChangeLightFence.h"

#include "render/MeshRenderer.h"
#include "scene/SceneObject.h"
#include "time/Random.h"

void ChangeLightFence::start() {
    lightRedNow = true;
    myMesh = object().getComponent<MeshRenderer>();
    scheduleNext();
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        myMesh->material = lightGreen;
        lightRedNow = false;
        // Cleared here so the next change can pick yellow; it stays true through red, which the
        // first branch handles.
        lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        myMesh->material = lightYellow;
        lightYellowNow = true;
    } else {
        myMesh->material = lightRed;
        lightRedNow = true;
    }
    scheduleNext();
}

void ChangeLightFence::scheduleNext() { invoke("UpdateNewLight", Random::range(timeChange.x, timeChange.y)); }

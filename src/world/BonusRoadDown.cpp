#include "world/BonusRoadDown.h"

#include "physics/Collider.h"
#include "physics/Collision.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Time.h"
#include "world/StreetRandom.h"

void BonusRoadDown::onEnable() {
    // Its chances are its own, seeded from the street as it is armed: how often something
    // touches it (more contacts at some frame rates than at others) moves no other draw.
    chances_.seed(StreetRandom::stream().bits());
    statusRun = false;
    cancelInvoke("StartTrap");
    runStart = 0;
    runEnd = 0;
    runTrap = 0;
    startRunStart = false;
    startRunEnd = false;
    startRunTrap = false;
}

void BonusRoadDown::onCollisionEnter(Collision& collision) {
    if (statusRun) return;
    // The chance is drawn for every contact, whoever makes it; only the hero sets the trap off.
    const int r = chances_.range(0, 100);
    if (r < percentPlay && collision.collider->object().layer() == Layers::nameToLayer("Runa-Hero")) {
        runStart = 0;
        statusRun = true;
        startRunStart = true;
    }
}

void BonusRoadDown::update() {
    const float dt = Time::deltaTime();
    // A phase ends on the frame after its time is used up; that frame moves nothing.
    if (startRunStart) {
        if (runStart < timeDownStart) {
            lift(-speedDownStart * dt);
            runStart += dt;
        } else {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0;
        }
    } else if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            lift(speedDownEnd * dt);
            runEnd += dt;
        } else {
            startRunEnd = false;
            invoke("StartTrap", chances_.range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        if (runTrap < timeDownTrap) {
            lift(-speedDownTrap * dt);
            runTrap += dt;
        } else {
            startRunTrap = false;
        }
    }
}

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

void BonusRoadDown::lift(float dy) {
    Transform& t = parentTran->transform();
    const Vec3 p = t.position();
    t.setPosition(Vec3(p.x, p.y + dy, p.z));
}

#pragma once
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"
#include "time/RandomStream.h"

class SceneObject;

// A road trap on a block: when the hero touches it, the road piece dips and comes back up, and
// after a short random wait drops away for good. It is armed again each time it is enabled.
//
//   Armed -> (hero's hit) Dipping -> Rising -> Waiting -> (StartTrap) Dropping -> Spent
class BonusRoadDown : public Component {
public:
    Ref<SceneObject> parentTran;       // the road piece that is moved
    Vec2 timeFall{0.1f, 0.5f};         // bounds of the random wait between the rise and the drop, seconds
    float timeDownStart = 0.2f;        // length of the dip, seconds
    float timeDownEnd = 0.4f;          // length of the rise, seconds
    float timeDownTrap = 2.0f;         // length of the drop, seconds
    float speedDownStart = 16.0f;      // dip speed, units per second downwards
    float speedDownEnd = 8.0f;         // rise speed, units per second upwards
    float speedDownTrap = 70.0f;       // drop speed, units per second downwards

    // ---- working fields ----
    bool statusRun = false;            // set off since the trap was last enabled
    float runStart = 0;                // seconds spent in the dip
    float runEnd = 0;                  // seconds spent in the rise
    float runTrap = 0;                 // seconds spent in the drop
    bool startRunStart = false;        // the dip is running
    bool startRunEnd = false;          // the rise is running
    bool startRunTrap = false;         // the drop is running

    int percentPlay = 100;             // chance, in percent (0 to 100), that the hero's hit sets it off

    void onEnable() override;
    void onCollisionEnter(Collision& collision) override;
    void update() override;

    // Starts the drop (invoked by name after the wait).
    void StartTrap();
    // True while the drop runs.
    bool GetStatusTrap() const { return startRunTrap; }

private:
    // Moves the road piece by dy, along y only.
    void lift(float dy);

    RandomStream chances_;  // the hit's chance and the wait before the drop
};

#pragma once
#include <string>

#include "scene/Component.h"
#include "scene/Math.h"

// Plays a run by itself (--bot): it looks down each lane with ray casts, the way the hero's own
// probes see the street, and swipes as a player would, through the same touch input, so
// everything it does could be done by hand. It knows nothing of the track's random draws.
// Outside the run (menus, the revive button, the results) GameBot plays beside it.
class Bot : public Component {
public:
    float lookAhead = 16.0f;   // how far down a lane it looks, world units
    float decideEvery = 0.05f; // seconds between two decisions

    void start() override;
    void update() override;

    int swipes() const { return swipes_; }

private:
    enum class Move { None, Left, Right, Jump, Roll };
    // What a lane holds ahead, as its rays see it.
    enum class Threat { None, Jump, Roll, Wall };
    struct LaneView {
        Threat threat = Threat::None;
        float distance = 1e9f;  // to the threat, from the rays' origin
        float coin = 1e9f;      // to the nearest coin
        bool alongside = false; // something solid beside the hero in that lane now
    };
    LaneView look(int lane, float baseY) const;
    Move choose() const;
    void beginSwipe(Move m);

    Ref<SceneObject> hero_;
    float laneSpacing_ = 2.2f;
    float sinceDecision_ = 0.0f;
    int swipeFrame_ = 0;  // 0: no swipe; 1: finger down last frame, move now; 2: lift now
    Vec2 swipeFrom_{0.0f};
    Vec2 swipeTo_{0.0f};
    int swipes_ = 0;
};

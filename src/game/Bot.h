#pragma once
#include <string>

#include "scene/Component.h"
#include "scene/Math.h"

// Plays a run by itself (--bot): it looks down each lane for what is coming and swipes the way a
// player would, through the same touch input, so everything it does could be done by hand.
class Bot : public Component {
public:
    float lookAhead = 9.0f;    // how far down a lane it looks, world units
    float decideEvery = 0.15f; // seconds between two decisions

    void start() override;
    void update() override;

    int swipes() const { return swipes_; }

private:
    enum class Move { None, Left, Right, Jump, Roll };
    // What stands in the lane at x within lookAhead: "" when free, else the tag.
    std::string obstacleAt(float laneX, float& distance) const;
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

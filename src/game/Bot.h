#pragma once
#include <optional>
#include <random>
#include <string>

#include "scene/Component.h"
#include "scene/Math.h"

// Plays a run by itself (--bot): it looks down each lane with ray casts, the way the hero's own
// probes see the street, and swipes as a player would, through the same touch input, so
// everything it does could be done by hand. It knows nothing of the track's random draws.
// Outside the run (menus, the revive button, the results) GameBot plays beside it.
//
// With a skill (--bot-skill S, 0 to 1) it plays like a person: it sees a move coming as far ahead
// as it takes to react, but its hand follows after a delay that varies from swipe to swipe, now
// and then a swipe comes late or not at all (a missed one leaves it unready for a moment).
// Without one it reacts at once and never misses, as the tests expect of it.
class Bot : public Component {
public:
    float lookAhead = 16.0f;   // how far down a lane it looks, world units
    float decideEvery = 0.05f; // seconds between two decisions

    void awake() override;
    void start() override;
    void update() override;

    int swipes() const { return swipes_; }
    int missedSwipes() const { return missed_; }
    int lateSwipes() const { return late_; }

    // A person's timing at a skill from 0 to 1.
    struct Skill {
        float reaction;    // seconds from seeing to swiping, on average
        float spread;      // how much the reaction varies, a fraction of it
        float lateChance;  // a swipe comes late by another 0.15 to 0.4 s
        float missChance;  // a swipe is not made at all
        static Skill at(float s);
    };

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
    // `lead`: seconds between the decision and the swipe, over which the street keeps coming.
    Move choose(float lead) const;
    void beginSwipe(Move m);
    // With a skill: the decided move, held back for the reaction, dropped or made late.
    void react(Move m);

    Ref<SceneObject> hero_;
    float laneSpacing_ = 2.2f;
    float sinceDecision_ = 0.0f;
    int swipeFrame_ = 0;  // 0: no swipe; 1: finger down last frame, move now; 2: lift now
    Vec2 swipeFrom_{0.0f};
    Vec2 swipeTo_{0.0f};
    int swipes_ = 0;
    std::optional<Skill> skill_;
    std::mt19937 rng_;
    Move pending_ = Move::None;
    float pendingIn_ = 0.0f;  // seconds until the pending move is swiped
    float unready_ = 0.0f;    // seconds left after a missed swipe before the next decision
    int missed_ = 0;
    int late_ = 0;
};

#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "scene/Component.h"
#include "scene/Math.h"

class Button;

// Plays the game around the runs the way a player does (--bot), beside `Bot`, which plays the
// run itself: it closes an advert that covers the screen, takes the daily gift when one is ready
// and otherwise closes the gift panel, now and then opens the shop to buy and wear something or
// buy an upgrade, presses start, takes the revive when it holds a lamp (with a skill, only now and
// then: the better the player, the likelier), reads the results and
// goes back to the menu. It only taps what is on screen, with the touches a finger makes, so
// whatever it does a player could do by hand. Its choices come from its own generator, seeded
// from --seed, so the same seed and frame time give the same session.
class GameBot : public Component {
public:
    float thinkEvery = 0.4f;  // seconds between two taps, a player's pace
    int shopEvery = 3;        // about one menu visit in this many goes to the shop first

    void awake() override;
    void update() override;

    // What it has done, for the summary of a headless run.
    int gifts() const { return gifts_; }
    int menuVisits() const { return menuVisits_; }
    int shopVisits() const { return shopVisits_; }
    int upgradesBought() const { return upgradesBought_; }
    int revives() const { return revives_; }
    int revivesDeclined() const { return revivesDeclined_; }
    int advertsClosed() const { return advertsClosed_; }
    int resultsRead() const { return resultsRead_; }
    // The last results panel as shown: coins and metres.
    const std::string& lastResultCoins() const { return lastCoins_; }
    const std::string& lastResultDistance() const { return lastDistance_; }

private:
    // The topmost shown, interactable button that `wanted` picks, or null.
    Button* shownButton(const std::function<bool(const Button&)>& wanted) const;
    Button* shownOperation(const std::string& operation) const;
    // The shown tab that brings up the hidden button bound to `operation`, or null.
    Button* tabHolding(const std::string& operation) const;
    // A finger down on the button's middle now, up next frame.
    void tap(const Button& b);
    // One decision; true when it tapped something.
    bool act();
    bool inRun();
    bool inMenu();
    bool shopping();

    std::mt19937 rng_;
    float sinceAction_ = 0.0f;
    bool fingerDown_ = false;
    Vec2 tapAt_{0.0f};
    int menuVisits_ = 0;
    bool menuSeen_ = false;  // this menu visit has been counted
    bool shopDue_ = false;   // this visit goes to the shop before the run
    int shopSteps_ = 0;      // taps left in the shop before going back
    std::string tabbedFor_;  // the shop step a tab was opened for, taken on the next tap
    int gifts_ = 0;
    int shopVisits_ = 0;
    int upgradesBought_ = 0;
    int revives_ = 0;
    int revivesDeclined_ = 0;
    bool reviveDecided_ = false;  // this revive offer has been weighed
    bool takeRevive_ = false;
    int advertsClosed_ = 0;
    int resultsRead_ = 0;
    std::string lastCoins_;
    std::string lastDistance_;
};

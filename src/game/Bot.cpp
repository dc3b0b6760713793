#include "game/Bot.h"

#include <cmath>

#include "app/Engine.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "time/Time.h"

namespace {
constexpr int kBotFinger = 9;
constexpr float kSwipePixels = 120.0f;

bool isObstacle(const std::string& tag) { return tag == "blocks" || tag == "otherblock" || tag == "koll"; }
}  // namespace

void Bot::start() {
    hero_ = Engine::get().findWithTag("Player");
    if (SceneObject* h = hero_.get()) {
        if (auto* c = h->getComponent<Controller>()) laneSpacing_ = c->DistSwipe;
    }
}

std::string Bot::obstacleAt(float laneX, float& distance) const {
    SceneObject* h = hero_.get();
    if (!h) return {};
    // Two rays down the lane: at knee and at head height, the heights that matter for a roll
    // and a jump.
    std::string found;
    distance = lookAhead;
    for (float y : {0.35f, 1.5f}) {
        RaycastHit hit;
        const Vec3 origin(laneX, h->transform().position().y + y, 0.6f);
        if (Physics::raycast(origin, Vec3(0, 0, 1), hit, lookAhead) && hit.collider) {
            const std::string& tag = hit.object().tag();
            if (isObstacle(tag) && hit.distance < distance) {
                distance = hit.distance;
                found = tag + (y > 1.0f ? "@high" : "@low");
            }
        }
    }
    return found;
}

Bot::Move Bot::choose() const {
    SceneObject* h = hero_.get();
    if (!h) return Move::None;
    const float x = h->transform().position().x;
    const int lane = static_cast<int>(std::lround(x / laneSpacing_));
    float d = 0;
    const std::string here = obstacleAt(lane * laneSpacing_, d);
    if (here.empty() || d > lookAhead * 0.8f) return Move::None;
    // A free neighbour lane first.
    for (int dir : {-1, 1}) {
        const int other = lane + dir;
        if (other < -1 || other > 1) continue;
        float od = 0;
        if (obstacleAt(other * laneSpacing_, od).empty()) return dir < 0 ? Move::Left : Move::Right;
    }
    // Nothing free: under a carpet, over the rest.
    if (here.rfind("otherblock@high", 0) == 0) return d < 4.0f ? Move::Roll : Move::None;
    return d < 3.5f ? Move::Jump : Move::None;
}

void Bot::beginSwipe(Move m) {
    const Vec2 centre = Input::screenSize() * 0.5f;
    Vec2 delta(0.0f);
    switch (m) {
        case Move::Left: delta = {-kSwipePixels, 0}; break;
        case Move::Right: delta = {kSwipePixels, 0}; break;
        case Move::Jump: delta = {0, kSwipePixels}; break;   // y grows upwards
        case Move::Roll: delta = {0, -kSwipePixels}; break;
        case Move::None: return;
    }
    swipeFrom_ = centre;
    swipeTo_ = centre + delta;
    InputInjector::touchDown(kBotFinger, swipeFrom_);
    swipeFrame_ = 1;
    ++swipes_;
}

void Bot::update() {
    if (!hero_) start();  // a new run scene: find the new hero
    if (!hero_) return;  // outside a run GameBot plays the menus
    // A swipe takes three frames: down, move, up.
    if (swipeFrame_ == 1) {
        InputInjector::touchMove(kBotFinger, swipeTo_);
        swipeFrame_ = 2;
        return;
    }
    if (swipeFrame_ == 2) {
        InputInjector::touchUp(kBotFinger, swipeTo_);
        swipeFrame_ = 0;
        return;
    }
    sinceDecision_ += Time::deltaTime();
    if (sinceDecision_ < decideEvery) return;
    sinceDecision_ = 0.0f;
    beginSwipe(choose());
}

#include "game/Bot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"
#include "runner/Controller.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "time/Time.h"

namespace {
constexpr int kBotFinger = 9;
constexpr float kSwipePixels = 120.0f;
constexpr float kRayStartZ = 0.6f;  // just ahead of the hero's body
constexpr float kAboveTheStreet = 2.5f;  // higher than any top he can run along (carts, crates)

// Layer masks: the street without the hero and his zones, and the pick-ups alone.
int layerBit(const char* name) {
    const int l = Layers::nameToLayer(name);
    return l >= 0 ? 1 << l : 0;
}
int notTheHero() { return ~(layerBit("Runa-Hero") | layerBit("Zone") | layerBit("Pickup")); }
int pickups() { return layerBit("Pickup"); }
}  // namespace

Bot::Skill Bot::Skill::at(float s) {
    const float u = 1.0f - std::clamp(s, 0.0f, 1.0f);  // how unskilled
    return Skill{0.08f + 0.2f * u, 0.1f + 0.2f * u, 0.01f + 0.06f * u, 0.002f + 0.02f * u};
}

void Bot::awake() {
    const AppOptions& o = AppOptions::current();
    if (o.botSkill) skill_ = Skill::at(*o.botSkill);
    rng_.seed(static_cast<std::mt19937::result_type>(o.seed.value_or(0) * 40503u + 977u));
}

void Bot::start() {
    hero_ = Engine::get().findWithTag("Player");
    if (SceneObject* h = hero_.get()) {
        if (auto* c = h->getComponent<Controller>()) laneSpacing_ = c->DistSwipe;
    }
}

namespace {
// What the bot reads a lane by; any other trigger (the zone across the street that sets off the
// barrel cart) only says where something happens, and the ray goes on past it.
bool meaningful(const RaycastHit& h) {
    if (!h.collider->isTrigger()) return true;
    const std::string& t = h.object().tag();
    return t == "blocks" || t == "otherblock" || t == "koll" || t == "jumper" || t == "ground";
}

// The nearest hit of a ray down a lane that is not the hero himself.
bool castAhead(const Vec3& origin, float length, RaycastHit& hit) {
    float travelled = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 from = origin + Vec3(0, 0, travelled);
        if (!Physics::raycast(from, Vec3(0, 0, 1), hit, length - travelled, notTheHero()) || !hit.collider) return false;
        if (meaningful(hit)) {
            hit.distance += travelled;
            return true;
        }
        travelled += hit.distance + 0.05f;
        if (travelled >= length) return false;
    }
    return false;
}
}  // namespace

Bot::LaneView Bot::look(int lane, float baseY) const {
    LaneView v;
    const float x = lane * laneSpacing_;
    // Three heights: the feet (sacks, ramps, crates), the hero's obstacle probe (carts, crates,
    // carpets) and above his head (high crates, carpets).
    RaycastHit low, mid, high;
    const bool hitLow = castAhead(Vec3(x, baseY + 0.25f, kRayStartZ), lookAhead, low);
    const bool hitMid = castAhead(Vec3(x, baseY + 1.45f, kRayStartZ), lookAhead, mid);
    const bool hitHigh = castAhead(Vec3(x, baseY + 2.0f, kRayStartZ), lookAhead, high);
    const auto tag = [](const RaycastHit& h) -> const std::string& { return h.object().tag(); };
    const bool ramp = hitLow && tag(low) == "jumper";
    // The nearest of what the three rays report.
    auto consider = [&](Threat t, float d) {
        if (d < v.distance) {
            v.threat = t;
            v.distance = d;
        }
    };
    if (hitHigh && tag(high) == "blocks") consider(Threat::Wall, high.distance);
    if (hitHigh && tag(high) == "otherblock") consider(Threat::Roll, high.distance);
    if (hitMid && tag(mid) == "otherblock") consider(Threat::Roll, mid.distance);
    // A cart that a ramp leads up to is run up, not jumped.
    if (hitMid && tag(mid) == "blocks" && !(ramp && low.distance < mid.distance)) consider(Threat::Jump, mid.distance);
    if (hitLow && (tag(low) == "koll" || tag(low) == "blocks")) consider(Threat::Jump, low.distance);
    // A wall just behind what is jumped or rolled is still a wall.
    if (hitHigh && tag(high) == "blocks" && high.distance < v.distance + 2.0f) v.threat = Threat::Wall;
    // Coins, on their own layer.
    RaycastHit coin;
    if (Physics::raycast(Vec3(x, baseY + 0.7f, kRayStartZ - 0.5f), Vec3(0, 0, 1), coin, lookAhead, pickups()) && coin.collider)
        v.coin = coin.distance;
    // Beside the hero: across from his lane's centre to this one, at his front, middle and back.
    SceneObject* h = hero_.get();
    const float heroX = h->transform().position().x;
    if (std::abs(x - heroX) > 0.5f) {
        const float dir = x > heroX ? 1.0f : -1.0f;
        for (float z : {-0.6f, 0.0f, 0.6f, 1.2f}) {
            for (float y : {0.3f, 1.2f}) {
                if (v.alongside) break;  // one is enough: the rays change nothing
                RaycastHit side;
                if (Physics::raycast(Vec3(heroX, baseY + y, z), Vec3(dir, 0, 0), side, std::abs(x - heroX) + 1.0f, notTheHero()) &&
                    side.collider) {
                    const std::string& t = side.object().tag();
                    if (t == "blocks" || t == "otherblock" || t == "koll" || t == "jumper") v.alongside = true;
                }
            }
        }
    }
    return v;
}

Bot::Move Bot::choose(float lead) const {
    SceneObject* h = hero_.get();
    if (!h || Controller::die || Controller::jPuck) return Move::None;
    const float speed = GenerationState::speed;
    const Vec3 p = h->transform().position();
    const int lane = std::clamp(static_cast<int>(std::lround(p.x / laneSpacing_)), -1, 1);
    // Mid-way between lanes: let the last change finish first.
    if (std::abs(p.x - lane * laneSpacing_) > 0.4f) return Move::None;
    // Coming down from a flight, high above anything he could stand on, he lands wherever the
    // street has brought his lane by then: what counts is what stands on the road ahead, which
    // rays cast at his own height pass over.
    const bool comingDown = p.y > kAboveTheStreet;
    // What the street will be by the time the hand moves: every distance that much shorter.
    const float ahead = lead * speed;
    auto later = [&](LaneView v) {
        v.distance -= ahead;
        v.coin -= ahead;
        return v;
    };
    const LaneView here = later(look(lane, comingDown ? 0.0f : p.y - 0.1f));
    // Seen from the road as well when he runs along a cart: what waits where he comes down.
    if (p.y > 0.6f && !comingDown) {
        const LaneView road = later(look(lane, 0.0f));
        if (road.threat != Threat::None && road.distance < here.distance) {
            // Only a wall matters from up there; a jump or a roll is dealt with once down.
            if (road.threat == Threat::Wall) return Move::None;
        }
    }
    // Distances at which each answer works, for this speed (from the jump's arc and the roll's
    // half second).
    const float react = 0.6f * speed + 3.0f;          // time enough to change lanes
    const float laneLatest = 0.22f * speed + 1.2f;    // later than this a lane change clips it
    const float jumpAt = std::max(1.0f, 0.55f * speed - 1.7f);
    const float rollAt = 0.25f * speed;
    const bool grounded = Controller::isGround && !Controller::swiped2 && !Controller::crouch;

    auto freeFor = [&](const LaneView& v, float stretch) { return v.threat == Threat::None || v.distance > stretch; };
    // The neighbours, best first: free the longest, then with coins, then towards the middle.
    Move bestSide = Move::None;
    float bestScore = -1e9f;
    LaneView side[2];  // left and right, as seen from the road (looked at once a decision)
    for (int dir : {-1, 1}) {
        const int other = lane + dir;
        if (other < -1 || other > 1) continue;
        const LaneView& v = side[dir > 0] = later(look(other, 0.0f));
        if (v.alongside) continue;
        float score = (v.threat == Threat::None ? lookAhead + 4.0f : v.distance);
        if (v.coin < 8.0f) score += 2.0f;
        if (other == 0) score += 1.0f;
        if (score > bestScore) {
            bestScore = score;
            bestSide = dir < 0 ? Move::Left : Move::Right;
        }
    }
    const float hereFree = here.threat == Threat::None ? lookAhead + 4.0f : here.distance;

    if (here.threat != Threat::None && here.distance <= react) {
        // Another lane that stays free past this threat, while there is still time to move.
        if (bestSide != Move::None && bestScore > here.distance + 3.0f && here.distance > laneLatest) return bestSide;
        switch (here.threat) {
            case Threat::Jump:
                if (here.distance <= jumpAt && grounded && !comingDown) return Move::Jump;
                break;
            case Threat::Roll:
                if (here.distance <= rollAt && Controller::isGround && !Controller::crouch && !comingDown) return Move::Roll;
                break;
            case Threat::Wall:
                // No way over or under: any lane that is not walled off right ahead.
                if (bestSide != Move::None && bestScore > here.distance) return bestSide;
                break;
            case Threat::None: break;
        }
        return Move::None;
    }
    // Nothing pressing: go for coins in a neighbour lane that is clear for a good stretch.
    if (bestSide != Move::None && freeFor(here, react) && bestScore >= lookAhead + 4.0f && here.coin > 8.0f && bestScore > hereFree) {
        if (side[bestSide == Move::Right].coin < 8.0f) return bestSide;
    }
    return Move::None;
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
    if (skill_ && pending_ != Move::None) {
        pendingIn_ -= Time::deltaTime();
        if (pendingIn_ > 0.0f) return;
        beginSwipe(std::exchange(pending_, Move::None));
        return;
    }
    if (unready_ > 0.0f) {
        unready_ -= Time::deltaTime();
        return;
    }
    sinceDecision_ += Time::deltaTime();
    if (sinceDecision_ < decideEvery) return;
    sinceDecision_ = 0.0f;
    if (!skill_) {
        beginSwipe(choose(0.0f));
        return;
    }
    react(choose(skill_->reaction));
}

void Bot::react(Move m) {
    if (m == Move::None) return;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    if (unit(rng_) < skill_->missChance) {
        ++missed_;
        unready_ = 0.3f + 0.4f * unit(rng_);
        return;
    }
    std::normal_distribution<float> spread(1.0f, skill_->spread);
    float delay = skill_->reaction * std::max(0.3f, spread(rng_));
    if (unit(rng_) < skill_->lateChance) {
        ++late_;
        delay += 0.15f + 0.25f * unit(rng_);
    }
    pending_ = m;
    pendingIn_ = delay;
}

#include "game/PlayStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Engine.h"
#include "core/PowerUps.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "log/Log.h"
#include "runner/Controller.h"
#include "time/Time.h"

namespace {
// 12.34 becomes 123.4, rounds to 123 and comes out as 12.3.
double tenths(double v) { return std::round(v * 10.0) / 10.0; }

int32_t readPurse() { return SPrefs::GetInt(SaveKeys::acoin); }
}  // namespace

void PlayStats::begin() {
    try {
        purse_ = purseAtStart_ = readPurse();
        ownedAtStart_ = ownedCount();
        storeOpen_ = true;
    } catch (const std::logic_error&) {
        storeOpen_ = false;  // no saved state in this session (a tool scene)
    }
}

int PlayStats::ownedCount() {
    int n = 0;
    for (const auto* k : {&SaveKeys::rd_pp, &SaveKeys::gr_pp, &SaveKeys::ald_pp}) n += SPrefs::GetInt(*k) == 1;
    for (const auto& k : SaveKeys::capOwned) n += SPrefs::GetInt(k) == 1;
    for (const auto& k : SaveKeys::swordOwned) n += SPrefs::GetInt(k) == 1;
    for (const PowerUp& p : kPowerUps) n += std::max(0, SPrefs::GetInt(p.levelKey));
    return n;
}

void PlayStats::checkPurse() {
    if (!storeOpen_) return;
    ++purseChecks_;
    const long expected = purseAtStart_ + coinsGained_ + coinsBanked_ - coinsSpent_;
    const int now = readPurse();
    if (now == expected) return;
    ++purseMismatches_;
    Log::error(fmt::format("The purse after run {} holds {} coins, but {} at the start + {} gained + {} banked - {} spent make {}",
                           runs_, now, purseAtStart_, coinsGained_, coinsBanked_, coinsSpent_, expected));
}

void PlayStats::sceneStarted(Engine& engine) {
    // A run that has just ended (its scene has gone): what the purse holds must add up.
    if (hero_ || hadHero_) {
        followPurse();
        checkPurse();
    }
    hadHero_ = false;
    hero_ = {};
    resultOpen_ = false;
    SceneObject* hero = engine.findWithTag("Player");
    if (!hero || !hero->getComponent<Controller>()) return;
    hero_ = hero;
    hadHero_ = true;
    // The new hero has not started yet: `die` still holds the last run's death until he does.
    wasDead_ = ControllerState::die;
    runStartedAt_ = Time::time();
    ++runs_;
}

void PlayStats::death() {
    ++deaths_;
    // What the death routine adds to the purse: the run's coins, doubled ones included.
    coinsBanked_ += ControllerState::coinCount;
    runSeconds_.push_back(Time::time() - runStartedAt_);
    // The entry starts empty; frameDone fills it later in the same frame and again on each frame
    // the hero stays dead.
    results_.push_back({});
    resultOpen_ = true;
    if (storeOpen_) purse_ = readPurse();  // the banked coins are not a change between runs
}

void PlayStats::followPurse() {
    if (!storeOpen_) return;
    const int now = readPurse();
    // In 64 bits: an older save may hold a purse that wrapped round to a negative value.
    if (now > purse_) coinsGained_ += static_cast<long>(now) - purse_;
    if (now < purse_) coinsSpent_ += static_cast<long>(purse_) - now;
    purse_ = now;
}

void PlayStats::frameDone(Engine& engine) {
    if (engine.sceneLoads() != seenLoads_) {
        seenLoads_ = engine.sceneLoads();
        sceneStarted(engine);
    }
    if (hero_) {
        bestDistance_ = std::max<double>(bestDistance_, GenerationState::Distance);
        const bool dead = ControllerState::die;
        // Only the step from alive to dead counts, so a death that lasts many frames is one death,
        // and a flag that falls and rises again is a second.
        if (dead && !wasDead_) death();
        if (dead && resultOpen_)
            results_.back() = {ControllerState::coinCount, static_cast<int>(GenerationState::Distance)};
        wasDead_ = dead;
        // During a run only the death routine touches the purse.
        return;
    }
    followPurse();
}

std::string PlayStats::progressText() const {
    return fmt::format(", {:.1f} m, {} coins, speed {:.1f}, runs {}, deaths {}", GenerationState::Distance,
                       ControllerState::coinCount, GenerationState::speed, runs_, deaths_);
}

void PlayStats::addTo(nlohmann::json& summary) {
    if (!hero_) followPurse();
    summary["runs"] = runs_;
    summary["deaths"] = deaths_;
    summary["bestDistance"] = tenths(bestDistance_);
    summary["coinsBanked"] = coinsBanked_;
    summary["coinsGained"] = coinsGained_;
    summary["coinsSpent"] = coinsSpent_;
    nlohmann::json lengths = nlohmann::json::array();
    for (double s : runSeconds_) lengths.push_back(tenths(s));
    summary["runSeconds"] = lengths;
    nlohmann::json results = nlohmann::json::array();
    for (const RunResult& r : results_) results.push_back({{"coins", r.coins}, {"metres", r.metres}});
    summary["runResults"] = results;
    summary["purseChecks"] = purseChecks_;
    summary["purseMismatches"] = purseMismatches_;
    if (storeOpen_) {
        summary["purseAtStart"] = purseAtStart_;
        summary["purse"] = readPurse();
        summary["itemsBought"] = ownedCount() - ownedAtStart_;
    }
}

#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scene/Ref.h"

class Engine;
class SceneObject;

// Follows a whole session from outside the components, frame by frame, for the progress
// lines and the summary of a headless run: runs begun, deaths, the best distance, the coins
// the runs banked, what the purse gained and lost between runs and what was bought. It only
// reads the run state and the saved store, so watching changes nothing in the game.
class PlayStats {
public:
    // Reads the store's starting point; call once the saved state is open.
    void begin();
    // After every frame.
    void frameDone(Engine& engine);
    // ", 12.3 m, 4 coins, speed 10.0, runs 1, deaths 0"
    std::string progressText() const;
    // The session's figures; the store must still be open.
    void addTo(nlohmann::json& summary);

    int runs() const { return runs_; }
    int deaths() const { return deaths_; }
    const std::vector<double>& runSeconds() const { return runSeconds_; }

private:
    void sceneStarted(Engine& engine);
    void death();
    // Reads the purse and files a change outside a death as a gift (more) or a purchase (less).
    void followPurse();
    // After every run: the purse must hold the start plus what was gained, banked and spent; a
    // purse that does not is logged as an error and counted.
    void checkPurse();
    // Owned wardrobe items plus upgrade levels: one more for every purchase.
    static int ownedCount();

    int seenLoads_ = -1;
    Ref<SceneObject> hero_;    // the hero of the current run, none outside a run
    bool hadHero_ = false;     // the scene that has just gone was a run
    bool wasDead_ = false;
    double runStartedAt_ = 0;  // simulated seconds
    int runs_ = 0;
    int deaths_ = 0;
    double bestDistance_ = 0;
    long coinsBanked_ = 0;     // the runs' coins at their deaths
    long coinsGained_ = 0;     // purse growth between runs (the daily gift)
    long coinsSpent_ = 0;      // purse drops between runs (the shop)
    int purse_ = 0;
    int purseAtStart_ = 0;
    int ownedAtStart_ = 0;
    bool storeOpen_ = false;
    std::vector<double> runSeconds_;  // simulated length of each run that ended in a death
    // What each lost run's results panel shows: its coins and whole metres, followed from the
    // death to the end of the run's scene.
    struct RunResult {
        int coins = 0;
        int metres = 0;
    };
    std::vector<RunResult> results_;
    bool resultOpen_ = false;  // the current run's death is in results_.back()
    int purseChecks_ = 0;
    int purseMismatches_ = 0;
};

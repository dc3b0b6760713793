#pragma once
#include "scene/Ref.h"

// The process-wide fields through which the components of a run meet. Each record belongs to
// one component, which derives from it so that the fields read under the component's own name
// (class Controller : public Component, public ControllerState -> Controller::coinCount).
// The fields are never saved and survive scene changes; each starts at the value given here.

class AdsManager;

// The hero and the run's score.
struct ControllerState {
    static inline int coinCount = 0;      // coins collected in the current run
    static inline int coinsAll = 0;       // the purse ("acoin") as it stood when the run began
    static inline bool isGround = false;  // the hero stands on ground, a block or a jumper
    static inline bool isJump = false;    // a jump started and the ground probe has not confirmed ground yet
    static inline bool guardGo = false;   // the guard runs close behind the hero
    static inline float timer4 = 0;       // seconds the boots have been on
    static inline float timer5 = 0;       // seconds the double coins have been on
    static inline float timer7 = 0;       // seconds the magnet has been on
    static inline bool swiped2 = false;   // the jump window after a jump request is open
    static inline float BotsTime = 0;     // boots duration, seconds, from its upgrade level
    static inline float x2Time = 0;       // double-coins duration, seconds
    static inline float MagnetTime = 0;   // magnet duration, seconds
    static inline float jPuckTime = 0;    // flight duration, seconds, from the carpet level
    static inline bool crouch = false;    // a roll is in progress
    static inline bool stopGame = false;  // the hero's own copy of Pause, taken once per hero frame
    static inline bool die = false;       // the run is lost
    static inline bool jPuck = false;     // flying on the carpet
    static inline bool botOn = false;     // boots on
    static inline bool x2On = false;      // double coins on
    static inline bool magnetOn = false;  // magnet on
    static inline int roundLife = 0;      // lamps collected in this run, one revive each
    static inline bool lifesave = false;  // a revive offer is on screen
};

// The track.
struct GenerationState {
    static inline float Distance = 0;     // metres run in the current (or the last) run
    static inline float speed = 10;       // scene units per second the track comes towards the hero
    static inline bool isStart = false;   // blocks made while true place no pick-ups
};

// The in-run HUD.
struct PauseMenuState {
    static inline bool Pause = false;     // the run is paused (button, death or revive offer)
};

// The main menu.
struct MainMenuState {
    static inline bool unLock = false;    // the special costume may be sold
};

// The sound settings.
struct audioMState {
    static inline bool muted = false;     // sound is switched off
    static inline bool ismut = false;     // per-frame copy of muted
};

// The advert manager.
struct AdsManagerState {
    static inline Ref<AdsManager> instance;  // the advert manager created most recently, or none
};

// Puts every field back to its program-start value (tests).
void resetRunState();
// Puts the hero's, the track's fields and Pause back to their program-start values: every run
// starts from the same state, whatever the run before it left there, so a run recorded after
// others replays alike in a new process.
void resetRunFields();

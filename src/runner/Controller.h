#pragma once
#include <memory>

#include "core/PowerUps.h"
#include "core/RunState.h"
#include "runner/CrashBeat.h"
#include "runner/HookahGlow.h"
#include "runner/OwnComponent.h"
#include "input/Touch.h"
#include "runner/AnimationManager.h"
#include "scene/Component.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class Animation;
class AudioClip;
class AudioSource;
class CapsuleCollider;
class Collider;
class Light;
class Rigidbody;
class SceneObject;
class SphereCollider;
class Texture;

// The hero. He never moves forward (the track comes to him): he changes between three lanes by
// setting his x, and goes up and down by physics. One hero frame runs every step below in a
// fixed order; the run-state fields he shares with the other components come from
// ControllerState (Controller::coinCount, Controller::isGround, ...), and what he holds of each
// power-up (its sound, effect and upgrade level) from ControllerPowerUps.
class Controller : public Component, public ControllerState, public ControllerPowerUps {
public:
    // ---- settings (from the scene) ----
    float DistSwipe = 0.0f;               // distance of a side lane from the middle lane
    Vec3 jumpVelocity{0.0f};              // velocity change at take-off (the boots add 1 to y)
    bool keyboard = false;                // the keys A, D, W and S act as well as touch
    std::shared_ptr<AudioClip> swipeSound;  // lane change, jump and roll
    Ref<SceneObject> raycast;             // origin of the pick-up probe and the side probes
    std::shared_ptr<AudioClip> coinSound;   // the coin's pick-up sound (the power-ups': ControllerPowerUps)
    Ref<SceneObject> prefCoinDie;         // effect template spawned where a coin is taken
    Ref<SceneObject> magObj;              // magnet objects, shown while the magnet is on
    Ref<SceneObject> magObj2;
    Ref<SceneObject> botLeft;             // the boots, shown while they are on
    Ref<SceneObject> botRight;
    Ref<SceneObject> kover;               // the carpet, shown while flying
    Ref<SceneObject> koverGo;             // the carpet model whose main texture each flight chooses
    std::shared_ptr<Texture> KoverText1;  // carpet textures: carpet level 5,
    std::shared_ptr<Texture> KoverText2;  // any level below 4,
    std::shared_ptr<Texture> KoverText3;  // level 4
    Ref<Light> l1;                        // the hookah's light; dark outside the flicker
    Ref<SceneObject> dieRaycastUp;        // obstacle probe origins: standing,
    Ref<SceneObject> dieRaycastDown;      // and crouching
    Ref<SceneObject> playerDie;           // effect template spawned where the hero crashes
    std::shared_ptr<AudioClip> dieSound;
    Ref<SceneObject> saveButton;          // the revive offer: its button (bound to SavedLife)
    Ref<SceneObject> saveButtonBG;        // and its background
    Ref<SceneObject> gameOv;              // the results panel

    // ---- fixed values ----
    const float SwipeTimeLimit = 0.3f;    // seconds: the lane-change window
    const float SwipeTimeLimit2 = 1.0f;   // seconds: the jump window

    // ---- working fields ----
    float sw = 0.0f;                      // target x of the current lane: -DistSwipe, 0 or +DistSwipe
    bool swiped = false;                  // the lane-change window is open
    float timer = 0.0f;                   // seconds into the lane-change window; 0 when closed
    float timer2 = 0.0f;                  // seconds into the jump window; 0 when closed
    float timer3 = 0.0f;                  // seconds into the crouch; 0 when not crouching
    bool rolled = false;                  // the last ground probe hit found "blocks" or "jumper"
    bool noNeed = false;                  // the last ground probe hit found "ground" or "jumper"
    Touch initialTouch{};                 // where the latest touch began (pixels); zero after an end
    float distance = 0.0f;                // pixels of the last measured finger movement
    bool hasSwiped = false;               // the current touch has made its one swipe
    Ref<CapsuleCollider> cc;              // standing body
    Ref<SphereCollider> sc;               // low body, while rolling
    Ref<AudioSource> fs;                  // on the object tagged "footsteps": swipe sounds
    Ref<SceneObject> pauseButton;         // the HUD's pause control, tagged "pauseMenu"
    Ref<AnimationManager> animationManager;
    int BookCount = 0;                    // treasures collected over all runs
    int DudkaCount = 0;
    int MedalCount = 0;
    int VazaCount = 0;
    int ZmeyCount = 0;
    float timer8 = 0.0f;                  // seconds of the current flight
    float flightCoinsOwed = 0.0f;         // flight coins earned and not yet paid (under one)
    bool narik = false;                   // the hookah flicker is running
    float lt = 0.0f;                      // seconds of the flicker
    HookahGlow glow;                      // what the flicker shows of its draws
    Ref<AudioSource> am;                  // on the object tagged "coinrot": pick-up sounds
    Ref<SceneObject> dieRay;              // the obstacle probe origin chosen for this frame
    float timer6 = 0.0f;                  // seconds of the current chase
    bool timerG = false;                  // the guard is close: the chase has lasted 1 s
    float timerl = 0.0f;                  // seconds of the pending revive offer
    bool coldr = false;                   // the grace period after a revive is running
    float tc = 0.0f;                      // seconds of the grace period
    float timerGO = 0.0f;                 // seconds since death
    Ref<SceneObject> guarde;              // the guard, tagged "Guard"
    Ref<AudioSource> bg;                  // on the object tagged "gameManager": the music
    CrashBeat crashBeat;                  // the beat after a crash, before the advert or the offer
    bool deathTold = false;               // this run's death has been told to the advert network

    void start() override;   // scene-start set-up
    void update() override;  // the hero frame
    void onTriggerExit(Collider& other) override;
    // The hero's copy of the pause leaves with him: the menu that follows a run has no hero
    // to clear it, and the sound settings there must work.
    void onDestroy() override;

    // Input actions.
    void Left();
    void Right();
    void iJump();
    void iRoll();

    // Power-ups.
    void BoteOn();   // starts or extends the boots
    void fLy();      // dresses the carpet and starts the flight's animation
    void Kolyan();   // one frame of the hookah's flicker

    // Death and revive.
    void DieTru();     // the death routine: banks the run's coins; only while die is set
    void NoSaved();    // the revive offer ran out
    void SavedLife();  // the revive is taken (the offer's button)

    // The part of the way to his lane that one frame of `dt` seconds covers at `speed`.
    static float laneEase(float speed, float dt);

private:
    // Replaces the animation state machine's current state.
    void setAnimationState(AnimationManager::AnimationHandle state);
    Rigidbody& body() const;
    Animation& player() const;

    // The hero frame, one function per step, in frame order.
    void crashBeatStep();          // before 1: the beat after a crash runs out
    void reviveGracePeriod();      // 1
    void reviveOfferTimeout();     // 2
    void resultsPanelDelay();      // 3
    void guardVisibility();        // 4
    bool pauseCheck();             // 5: true ends the frame
    void powerUpDurations();       // 6
    void resume();                 // 7
    void chaseTimer();             // 8
    void magnetTimer();            // 9
    void flight();                 // 10
    void doubleCoinsTimer();       // 11: and every power-up without steps of its own
    void bootsTimer();             // 12
    void laneChangeWindow();       // 13
    void jumpWindow();             // 14
    void crouchTimer();            // 15
    void obstacleProbeOrigin();    // 16
    void touchSwipes();            // 17
    void keys();                   // 18
    void crashRumble();
    void obstacleProbe();          // 19
    void hookahFlicker();          // 20
    void pickUpProbe();            // 21
    void flightCoins();            // 22
    void groundProbe();            // 23
    void airborneSwitch();         // 24
    void sideProbes();             // 25
    void sidewaysMotion();         // 26

    void stumble(SceneObject& sacks);  // the ground probe found a "koll" stumbling block
    void keepOnTheStreet(float street);  // the grace period: his feet no lower than the street's top
    // A timed power-up picked up, as its row has it: its effect at `at`; a second one while it
    // runs adds its whole duration; its sound; the pick-up destroyed.
    void takePowerUp(const PowerUp& p, SceneObject& found, const Vec3& at);
    // Its timer counts on while it runs; true (and it is off) in the frame it runs out.
    static bool powerUpRunsOut(const PowerUp& p);
    void leftTheStreet();          // a hero who is no longer above the street ends the run

    // Copies `effect` at `at` with the hero's rotation.
    void spawn(const Ref<SceneObject>& effect, const Vec3& at);
    // Sets `clip` on the pick-up sound source and plays it.
    void playOnAm(const std::shared_ptr<AudioClip>& clip);
    // Asks the advert manager, when there is one, for an interstitial advert; after a crash, once
    // its beat is over.
    void askForAdvert();

    OwnComponent<Rigidbody> body_;
    OwnComponent<Animation> player_;
};

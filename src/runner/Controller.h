#pragma once
#include <memory>

#include "core/RunState.h"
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

// The hero. He never moves forward (the track comes to him): he changes between three lanes by
// setting his x, and goes up and down by physics. One hero frame runs every step below in a
// fixed order; the run-state fields he shares with the other components come from
// ControllerState (Controller::coinCount, Controller::isGround, ...).
class Controller : public Component, public ControllerState {
public:
    // ---- settings (from the scene) ----
    float DistSwipe = 0.0f;               // distance of a side lane from the middle lane
    Vec3 jumpVelocity{0.0f};              // velocity change at take-off (the boots add 1 to y)
    bool keyboard = false;                // the keys A, D, W and S act as well as touch
    std::shared_ptr<AudioClip> swipeSound;  // lane change, jump and roll
    Ref<Light> l1;                        // the hookah's light; dark outside the flicker
    Ref<SceneObject> kover;               // the carpet, shown while flying
    Ref<SceneObject> magObj;              // magnet objects, shown while the magnet is on
    Ref<SceneObject> magObj2;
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
    Ref<AudioSource> am;                  // on the object tagged "coinrot": pick-up sounds
    Ref<AudioSource> bg;                  // on the object tagged "gameManager": the music
    Ref<SceneObject> guarde;              // the guard, tagged "Guard"
    int mgn = 0;                          // upgrade levels: magnet,
    int kvr = 0;                          // carpet,
    int x2t = 0;                          // double coins,
    int bts = 0;                          // boots
    int BookCount = 0;                    // treasures collected over all runs
    int VazaCount = 0;
    int ZmeyCount = 0;
    int MedalCount = 0;
    int DudkaCount = 0;

    void start() override;   // scene-start set-up
    void update() override;  // the hero frame
    void onTriggerExit(Collider& other) override;

    // Input actions.
    void Left();
    void Right();
    void iJump();
    void iRoll();

private:
    // Replaces the animation state machine's current state.
    void setAnimationState(AnimationManager::AnimationHandle state);
    Rigidbody& body() const;
    Animation& player() const;

    // The hero frame, one function per step, in frame order.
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
    void doubleCoinsTimer();       // 11
    void bootsTimer();             // 12
    void laneChangeWindow();       // 13
    void jumpWindow();             // 14
    void crouchTimer();            // 15
    void obstacleProbeOrigin();    // 16
    void touchSwipes();            // 17
    void keys();                   // 18
    void obstacleProbe();          // 19
    void hookahFlicker();          // 20
    void pickUpProbe();            // 21
    void flightCoins();            // 22
    void groundProbe();            // 23
    void airborneSwitch();         // 24
    void sideProbes();             // 25
    void sidewaysMotion();         // 26

    void stumble();                // the ground probe found a "koll" stumbling block
};

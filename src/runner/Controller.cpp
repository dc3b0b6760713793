#include "runner/Controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "anim/Animation.h"
#include "app/Engine.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "input/Input.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/Light.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Random.h"
#include "time/Time.h"

namespace {

// The audio source on the object with this tag, or none.
Ref<AudioSource> sourceTagged(std::string_view tag) {
    SceneObject* o = Engine::get().findWithTag(tag);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

constexpr float kGroundProbeLength = 0.28f;
constexpr float kCrouchTime = 0.5f;
constexpr float kSwipeMinPixels = 20.0f;

}  // namespace

// ---- scene start ----

void Controller::start() {
    l1->intensity = 0.0f;
    pauseButton = Engine::get().findWithTag("pauseMenu");
    Physics::setGravity(Vec3(0.0f, -15.0f, 0.0f));

    mgn = SPrefs::GetInt(SaveKeys::m_LvL);
    kvr = SPrefs::GetInt(SaveKeys::k_LvL);
    x2t = SPrefs::GetInt(SaveKeys::d_LvL);
    bts = SPrefs::GetInt(SaveKeys::b_LvL);

    coinsAll = SPrefs::GetInt(SaveKeys::acoin);
    BookCount = SPrefs::GetInt(SaveKeys::abook);
    VazaCount = SPrefs::GetInt(SaveKeys::avaza);
    ZmeyCount = SPrefs::GetInt(SaveKeys::azmey);
    MedalCount = SPrefs::GetInt(SaveKeys::amedal);
    DudkaCount = SPrefs::GetInt(SaveKeys::adudka);

    roundLife = 0;
    kover->setActive(false);
    magObj->setActive(false);
    magObj2->setActive(false);
    magnetOn = false;
    jPuck = false;
    botOn = false;
    x2On = false;
    die = false;
    coinCount = 0;
    timer4 = 0.0f;
    timer5 = 0.0f;
    timer7 = 0.0f;
    gameOv->setActive(false);
    guardGo = true;
    lifesave = false;

    animationManager = object().getComponent<AnimationManager>();
    cc = object().getComponent<CapsuleCollider>();
    sc = object().getComponent<SphereCollider>();
    sc->setEnabled(true);

    am = sourceTagged("coinrot");
    fs = sourceTagged("footsteps");
    bg = sourceTagged("gameManager");
    guarde = Engine::get().findWithTag("Guard");
}

// ---- the hero frame ----

void Controller::update() {
    reviveGracePeriod();
    reviveOfferTimeout();
    resultsPanelDelay();
    guardVisibility();
    if (pauseCheck()) return;
    powerUpDurations();
    resume();
    chaseTimer();
    magnetTimer();
    flight();
    doubleCoinsTimer();
    bootsTimer();
    laneChangeWindow();
    jumpWindow();
    crouchTimer();
    obstacleProbeOrigin();
    touchSwipes();
    keys();
    obstacleProbe();
    hookahFlicker();
    pickUpProbe();
    flightCoins();
    groundProbe();
    airborneSwitch();
    sideProbes();
    sidewaysMotion();
}

void Controller::reviveGracePeriod() {
    // The grace period after a revive: not built yet.
}

void Controller::reviveOfferTimeout() {
    // The revive offer's timeout: not built yet.
}

void Controller::resultsPanelDelay() {
    // The delayed results panel: not built yet.
}

void Controller::guardVisibility() {
    // Hiding the guard outside the chase: not built yet.
}

bool Controller::pauseCheck() {
    stopGame = PauseMenuState::Pause;
    if (!stopGame) return false;
    if (!lifesave) pauseButton->setActive(false);
    // After death the body and the animation keep running (the fall, the death clip).
    if (die) return true;
    player().setEnabled(false);
    if (!audioMState::ismut) AudioListener::setPause(true);
    body().setKinematic(true);
    return true;
}

void Controller::powerUpDurations() {
    // The power-up durations from the upgrade levels: not built yet.
}

void Controller::resume() {
    if (!audioMState::ismut) AudioListener::setPause(false);
    player().setEnabled(true);
    body().setKinematic(false);
}

void Controller::chaseTimer() {
    // The chase timer: not built yet.
}

void Controller::magnetTimer() {
    // The magnet's timer: not built yet.
}

void Controller::flight() {
    // The flight on the carpet: not built yet.
}

void Controller::doubleCoinsTimer() {
    // The double-coins timer: not built yet.
}

void Controller::bootsTimer() {
    // The boots' timer: not built yet.
}

namespace {
// Every timer of the hero counts up by the frame time and starts again from 0 when it reaches
// its limit; true in the frame it does.
bool runsOut(float& timer, float limit) {
    timer += Time::deltaTime();
    if (timer < limit) return false;
    timer = 0.0f;
    return true;
}
}  // namespace

void Controller::laneChangeWindow() {
    if (swiped && runsOut(timer, SwipeTimeLimit)) swiped = false;
}

void Controller::jumpWindow() {
    if (swiped2 && runsOut(timer2, SwipeTimeLimit2)) swiped2 = false;
}

void Controller::crouchTimer() {
    if (!crouch || !runsOut(timer3, kCrouchTime)) return;
    sc->setEnabled(true);
    cc->setEnabled(true);
    crouch = false;
}

void Controller::obstacleProbeOrigin() {
    // Choosing the obstacle probe's origin: not built yet.
}

void Controller::touchSwipes() {
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                initialTouch = touch;
                break;
            case TouchPhase::Moved: {
                if (hasSwiped) break;
                const float dx = initialTouch.position.x - touch.position.x;
                const float dy = initialTouch.position.y - touch.position.y;
                distance = std::sqrt(dx * dx + dy * dy);
                // A short movement is measured again when the finger moves on.
                if (distance <= kSwipeMinPixels) break;
                if (std::abs(dx) > std::abs(dy)) {
                    if (dx > 0) Left();
                    else Right();
                } else {
                    // A diagonal counts as vertical; y grows upwards, so dy > 0 is a finger moving down.
                    if (dy > 0) iRoll();
                    else iJump();
                }
                hasSwiped = true;
                break;
            }
            case TouchPhase::Ended:
                initialTouch = Touch{};
                hasSwiped = false;
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }
}

void Controller::keys() {
    if (!keyboard) return;
    // Held keys repeat every frame; the windows limit what that does.
    if (Input::getKey(Key::A)) Left();
    if (Input::getKey(Key::D)) Right();
    if (Input::getKey(Key::W)) iJump();
    // A roll has no window of its own: a held S would roll again on every frame (a swipe sound
    // per frame, a push down per frame, the clip flipping between roll and slide). It repeats
    // once the crouch it started is over; a fresh press always rolls, as a swipe does.
    if (Input::getKey(Key::S) && (Input::getKeyDown(Key::S) || !crouch)) iRoll();
}

void Controller::obstacleProbe() {
    // The obstacle probe (crash and revive offer): not built yet.
}

void Controller::hookahFlicker() {
    // The hookah's light flicker: not built yet.
}

void Controller::pickUpProbe() {
    // Pick-ups and power-ups: not built yet.
}

void Controller::flightCoins() {
    // The coins earned in flight: not built yet.
}

void Controller::groundProbe() {
    RaycastHit hit;
    if (!Physics::raycast(transform().position(), Vec3(0.0f, -1.0f, 0.0f), hit, kGroundProbeLength)) return;
    const SceneObject& found = hit.collider->object();
    const bool ground = found.compareTag("ground");
    const bool blocks = found.compareTag("blocks");
    const bool jumper = found.compareTag("jumper");
    if (ground || blocks || jumper) {
        isGround = true;
        isJump = false;
    }
    noNeed = ground || jumper;
    rolled = blocks || jumper;
    if (found.compareTag("koll")) stumble();
}

void Controller::stumble() {
    // Stumbling on a "koll" block: not built yet.
}

void Controller::airborneSwitch() {
    if (isGround || !isJump) return;
    setAnimationState(&AnimationManager::JumpLoop);
    isJump = false;
}

void Controller::sideProbes() {
    // The side probes (bumping into an obstacle's side): not built yet.
}

void Controller::sidewaysMotion() {
    Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 target(sw, here.y, 0.0f);
    const float factor = std::clamp(GenerationState::speed * Time::deltaTime(), 0.0f, 1.0f);
    t.setPosition(math::lerp(here, target, factor));
}

// ---- trigger exit: the short fall off the end of an obstacle ----

void Controller::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("blocks")) return;
    if (isJump || swiped || noNeed) return;
    setAnimationState(&AnimationManager::JumpBetman);
}

// ---- input actions ----

void Controller::Left() {
    swiped = true;
    if (timer != 0.0f) return;
    if (sw == 0.0f) sw = -DistSwipe;
    else if (sw == DistSwipe) sw = 0.0f;
    else return;
    // Inside the jump window the lane changes silently, without a turn.
    if (timer2 != 0.0f) return;
    fs->playOneShot(swipeSound, 0.8f);
    setAnimationState(jPuck ? &AnimationManager::fLeft : &AnimationManager::TurnLeft);
}

void Controller::Right() {
    swiped = true;
    if (timer != 0.0f) return;
    if (sw == 0.0f) sw = DistSwipe;
    else if (sw == -DistSwipe) sw = 0.0f;
    else return;
    if (timer2 != 0.0f) return;
    fs->playOneShot(swipeSound, 0.8f);
    setAnimationState(jPuck ? &AnimationManager::fRight : &AnimationManager::TurnRight);
}

void Controller::iJump() {
    if (timer2 != 0.0f) return;
    // Every request opens the jump window, whether or not the hero takes off.
    swiped2 = true;
    if (!isGround || jPuck || timer3 != 0.0f) return;
    fs->playOneShot(swipeSound, 0.9f);
    isGround = false;
    isJump = true;
    setAnimationState(&AnimationManager::Jump);
    body().addForce(jumpVelocity, Rigidbody::ForceMode::VelocityChange);
}

void Controller::iRoll() {
    if (!isGround || jPuck) return;
    fs->playOneShot(swipeSound, 0.9f);
    cc->setEnabled(false);
    sc->setEnabled(true);
    crouch = true;
    const int r = Random::range(0, 3);
    body().addForce(Vec3(0.0f, -1.0f, 0.0f), Rigidbody::ForceMode::VelocityChange);
    if (swiped2) return;
    // On the ground a roll is a slide one time in three; on top of an obstacle always a roll.
    setAnimationState(r == 2 && !rolled ? &AnimationManager::Slide : &AnimationManager::Roll);
}

// ---- helpers ----

void Controller::setAnimationState(AnimationManager::AnimationHandle state) { animationManager->animationState = state; }

Rigidbody& Controller::body() const {
    Rigidbody* b = object().getComponent<Rigidbody>();
    if (!b) throw MissingReference();
    return *b;
}

Animation& Controller::player() const {
    Animation* a = object().getComponent<Animation>();
    if (!a) throw MissingReference();
    return *a;
}

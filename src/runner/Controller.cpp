#include "runner/Controller.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include <fmt/format.h>

#include "anim/Animation.h"
#include "app/Engine.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "core/Adverts.h"
#include "core/ComfortSettings.h"
#include "core/CrashCause.h"
#include "core/Replays.h"
#include "core/MoveGate.h"
#include "core/SPrefs.h"
#include "core/Saturating.h"
#include "core/SaveKeys.h"
#include "input/Gamepads.h"
#include "input/Input.h"
#include "input/KeyBindings.h"
#include "input/SwipeLength.h"
#include "input/SwipeTouches.h"
#include "log/Log.h"
#include "physics/CapsuleCollider.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "scene/TypeRegistry.h"
#include "time/Random.h"
#include "time/Time.h"

namespace {

// The audio source on the object with this tag, or none.
Ref<AudioSource> sourceTagged(std::string_view tag) {
    SceneObject* o = Engine::get().findWithTag(tag);
    return o ? o->getComponent<AudioSource>() : nullptr;
}

constexpr float kGroundProbeLength = 0.28f;  // below the hero's pivot
// The ground probe starts this far above the pivot, at his knees: a ray skips whatever its
// origin lies inside, and his feet sink into what the street brings under him (the sacks) before
// the body is pushed up out of it.
constexpr float kGroundProbeRise = 0.5f;
constexpr float kObstacleProbeLength = 0.5f;
constexpr float kPickUpProbeLength = 1.0f;
constexpr float kSideProbeLength = 0.15f;
constexpr float kReviveGrace = 4.0f;     // seconds obstacles are passed after a revive
constexpr float kOfferTime = 4.0f;       // seconds the revive offer waits
constexpr float kResultsDelay = 2.5f;    // seconds from death to the results panel
constexpr float kGuardClose = 1.0f;      // seconds of chase before a stumble kills
constexpr float kChaseTime = 20.0f;      // seconds a chase lasts
constexpr float kHookahTime = 8.0f;      // seconds of the hookah's flicker
constexpr float kFlightGravityFrom = 0.97f;  // seconds into a flight when the hero hovers
constexpr float kRunGravity = -15.0f;
constexpr float kFlightGravity = -9.8f;
constexpr float kFlightLift = 10.0f;         // the carpet's upward velocity change at the pick-up
// The hover climbs on at the upward speed the rise has 0.97 s in. The body's speed in the frame
// that happened to pass 0.97 s hung on the frame rate: the same flight peaked at 7.3, 14.9 and
// 25.3 units at 20, 60 and 240 frames a second.
constexpr float kHoverClimb = kFlightLift + kFlightGravity * kFlightGravityFrom;
// The flight pays one coin a frame at 60 frames a second: that many a second at any rate.
constexpr float kFlightCoinsPerSecond = 60.0f;
// The track runs this many times as fast during a flight.
constexpr float kFlightTrackFactor = 3.0f;
// Far below anything of the street: a hero down here has left it and can never come back.
constexpr float kBelowTheStreet = -10.0f;

const Vec3 kForward(0.0f, 0.0f, 1.0f);

// A power-up's duration from its upgrade level: 10 s unbought, 15 to 35 s for levels 1 to 5.
float durationOfLevel(int level) {
    switch (level) {
        case 1: return 15.0f;
        case 2: return 20.0f;
        case 3: return 25.0f;
        case 4: return 30.0f;
        case 5: return 35.0f;
        default: return 10.0f;
    }
}

// Every layer but those named.
int allLayersBut(std::initializer_list<const char*> names) {
    int mask = -1;
    for (const char* name : names)
        if (const int layer = Layers::nameToLayer(name); layer >= 0) mask &= ~(1 << layer);
    return mask;
}
// Without the pick-ups' and the hero's zones' triggers, which he never stands on.
int notPickUps() { return allLayersBut({"Pickup", "Zone"}); }
// The street alone: without the hero, his zones and the pick-ups.
int streetOnly() { return allLayersBut({"Runa-Hero", "Pickup", "Zone"}); }

bool isObstacle(const SceneObject& o) { return o.compareTag("blocks") || o.compareTag("otherblock"); }
constexpr float kCrouchTime = 0.5f;

}  // namespace

// ---- scene start ----

void Controller::onDestroy() { stopGame = false; }

void Controller::start() {
    l1->intensity = 0.0f;
    pauseButton = Engine::get().findWithTag("pauseMenu");
    Physics::setGravity(Vec3(0.0f, kRunGravity, 0.0f));

    for (const PowerUp& p : kPowerUps) this->*p.level = SPrefs::GetInt(p.levelKey);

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
    for (const PowerUp& p : kPowerUps) {
        *p.on = false;
        if (p.timer) *p.timer = 0.0f;
    }
    die = false;
    crashBeat.reset();
    deathTold = false;
    coinCount = 0;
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
    crashBeatStep();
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
    leftTheStreet();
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

void Controller::crashBeatStep() {
    // What a crash led to comes once its beat is over: the death routine's advert, or the
    // revive offer's button (the offer's clock and its ring wait for it).
    if (crashBeat.tick(Time::deltaTime())) {
        if (die) {
            askForAdvert();
        } else if (lifesave) {
            saveButton->setActive(true);
            saveButtonBG->setActive(true);
        }
    }
    // Revived, he runs on: what he met goes back to its own colours.
    if (!die && !lifesave) crashBeat.unmark();
}

void Controller::reviveGracePeriod() {
    if (!coldr) return;
    pauseButton->setActive(true);
    if (runsOut(tc, kReviveGrace)) coldr = false;
}

void Controller::reviveOfferTimeout() {
    if (lifesave && !crashBeat.holding() && runsOut(timerl, kOfferTime)) NoSaved();
}

void Controller::resultsPanelDelay() {
    if (!die) return;
    timerGO += Time::deltaTime();
    gameOv->setActive(timerGO >= kResultsDelay);
}

void Controller::guardVisibility() {
    if (!die && !guardGo) guarde->setActive(false);
}

bool Controller::pauseCheck() {
    stopGame = PauseMenuState::Pause;
    // A lost run is over for the hero, paused or not: "Run again" and "Menu" clear the pause for
    // the frame before the scene changes, and he must not meet what killed him a second time.
    if (!stopGame) return die;
    if (!lifesave) pauseButton->setActive(false);
    // After death the body and the animation keep running (the fall, the death clip).
    if (die) return true;
    player().setEnabled(false);
    if (!audioMState::ismut) AudioListener::setPause(true);
    body().setKinematic(true);
    return true;
}

void Controller::powerUpDurations() {
    for (const PowerUp& p : kPowerUps) *p.duration = durationOfLevel(this->*p.level);
}

void Controller::resume() {
    if (!audioMState::ismut) AudioListener::setPause(false);
    player().setEnabled(true);
    body().setKinematic(false);
}

void Controller::chaseTimer() {
    if (!guardGo) return;
    timer6 += Time::deltaTime();
    if (timer6 >= kGuardClose) timerG = true;
    if (timer6 >= kChaseTime) {
        timer6 = 0.0f;
        timerG = false;
        guardGo = false;
    }
}

void Controller::magnetTimer() {
    if (!magnetOn || !runsOut(timer7, MagnetTime)) return;
    magObj->setActive(false);
    magObj2->setActive(false);
    magnetOn = false;
}

void Controller::flight() {
    if (!jPuck) return;
    guardGo = false;  // no chase while flying
    timer8 += Time::deltaTime();
    kover->setActive(true);
    Physics::setGravity(Vec3(0.0f, kFlightGravity, 0.0f));
    if (timer8 >= kFlightGravityFrom && timer8 < jPuckTime) {
        Rigidbody& b = body();
        if (b.useGravity) {  // the hover begins
            Vec3 v = b.velocity();
            v.y = kHoverClimb;
            b.setVelocity(v);
        }
        b.setUseGravity(false);
    }
    if (timer8 < jPuckTime) return;
    timer8 = 0.0f;
    jPuck = false;
    kover->setActive(false);
    Physics::setGravity(Vec3(0.0f, kRunGravity, 0.0f));
    setAnimationState(&AnimationManager::JumpBetman2);
    body().setUseGravity(true);
}

bool Controller::powerUpRunsOut(const PowerUp& p) {
    if (!*p.on || !runsOut(*p.timer, *p.duration)) return false;
    *p.on = false;
    return true;
}

void Controller::doubleCoinsTimer() {
    for (const PowerUp& p : kPowerUps)
        if (!p.ownStep) powerUpRunsOut(p);
}

void Controller::bootsTimer() {
    if (!botOn || !runsOut(timer4, BotsTime)) return;
    botOn = false;
    botLeft->setActive(false);
    botRight->setActive(false);
    jumpVelocity.y -= 1.0f;
}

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

void Controller::obstacleProbeOrigin() { dieRay = crouch ? dieRaycastDown : dieRaycastUp; }

void Controller::touchSwipes() {
    readSwipeTouches(initialTouch, hasSwiped, [this](const Touch& touch) {
        if (hasSwiped) return;
        const float dx = initialTouch.position.x - touch.position.x;
        const float dy = initialTouch.position.y - touch.position.y;
        distance = std::sqrt(dx * dx + dy * dy);
        // A short movement is measured again when the finger moves on. The least length is the
        // same stretch of glass on every screen, at the player's sensitivity.
        if (distance <= swipe::thresholdPixels(Input::screenSize(), SPrefs::GetFloat(SaveKeys::swipeSens))) return;
        if (std::abs(dx) > std::abs(dy)) {
            if (dx > 0) Left();
            else Right();
        } else {
            // A diagonal counts as vertical; y grows upwards, so dy > 0 is a finger moving down.
            if (dy > 0) iRoll();
            else iJump();
        }
        hasSwiped = true;
    });
}

void Controller::keys() {
    if (!keyboard) return;
    // The player's bindings (A D W S, the arrows and the pad by default). A held key repeats
    // every frame and the windows limit what that does; a pad's d-pad, stick flick or button
    // acts once per press.
    const KeyBindings& b = KeyBindings::current();
    if (b.triggered(Action::Left)) Left();
    if (b.triggered(Action::Right)) Right();
    if (b.triggered(Action::Jump)) iJump();
    // A roll has no window of its own: a held S would roll again on every frame (a swipe sound
    // per frame, a push down per frame, the clip flipping between roll and slide). It repeats
    // once the crouch it started is over; a fresh press always rolls, as a swipe does.
    if (b.pressed(Action::Roll) || (b.triggered(Action::Roll) && !crouch)) iRoll();
}

// A pad with a motor shakes briefly at a crash, unless the player turned it off.
void Controller::crashRumble() {
    if (SPrefs::GetInt(SaveKeys::rumble) != 0) Gamepads::rumble(0.8f, 300);
}

void Controller::obstacleProbe() {
    // The street has come this far since the last probe: the ray starts that far behind its
    // origin, so that an obstacle thinner than a frame's travel (a carpet at 20 frames a second)
    // is met all the same. What it passes behind the origin only counts if it enters it there,
    // and the hero's own body, which the longer ray may cross, is left out.
    const float travelled = GenerationState::speed * (jPuck ? kFlightTrackFactor : 1.0f) * Time::deltaTime();
    const Vec3 from = dieRay->transform().position() - kForward * travelled;
    RaycastHit hit;
    if (!Physics::raycast(from, kForward, hit, travelled + kObstacleProbeLength, streetOnly())) return;
    if (!isObstacle(hit.collider->object())) return;
    // Through the grace period after a revive obstacles pass him, the one that stopped him
    // first: it would open the next offer at once, and one crash took every lamp in hand.
    if (coldr) return;
    const MetObstacle met = obstacleOf(hit.collider->object());
    if (roundLife >= 1 && !lifesave) {
        // A lamp in hand: the run waits for the player to spend it. The offer's button shows
        // once the crash's beat is over.
        crashRumble();
        lifesave = true;
        crashBeat.begin(met.cause, met.object);
    } else if (!lifesave) {
        crashRumble();
        spawn(playerDie, transform().position() + Vec3(0.0f, 0.9f, 0.2f));
        die = true;
        crashBeat.begin(met.cause, met.object);
        DieTru();
    }
    // Otherwise an offer is pending.
}

void Controller::hookahFlicker() {
    if (!narik) return;
    Kolyan();
    // The light shows a safe rendition of what the flicker drew (see HookahGlow).
    l1->intensity = glow.show(l1->intensity, Time::deltaTime(), lt, kHookahTime, narik, ComfortSettings::reduceFlashing());
}

void Controller::Kolyan() {
    // Ten draws a frame; the last one stays.
    for (int i = 0; i < 10; ++i) l1->intensity = static_cast<float>(Random::range(0, 10));
    lt += Time::deltaTime();
    if (lt > kHookahTime) {
        lt = 0.0f;
        l1->intensity = 0.0f;
        narik = false;
    }
}

void Controller::pickUpProbe() {
    // The death routine has banked the run: what lies ahead of a hero who died this frame is
    // no longer his.
    if (die) return;
    RaycastHit hit;
    if (!Physics::raycast(raycast->transform().position(), kForward, hit, kPickUpProbeLength)) return;
    SceneObject& found = hit.collider->object();
    const Vec3 p = transform().position();
    const Vec3 raised = p + Vec3(0.0f, 0.5f, 0.5f);
    // A treasure is counted and saved at once: it stays even if the run is left unfinished.
    auto treasure = [&](int& count, const SaveKey<int>& key) {
        Engine::get().destroy(found);
        count = saturatingAdd(count, 1);
        SPrefs::SetInt(key, count);
        playOnAm(x2Sound);
    };
    if (found.compareTag("coin")) {
        spawn(prefCoinDie, p + Vec3(0.0f, 0.0f, 0.5f));
        coinCount = saturatingAdd(coinCount, x2On ? 2 : 1);
        am->volume = 0.1f;  // holds for every later sound on this source
        playOnAm(coinSound);
        Engine::get().destroy(found);
    } else if (found.compareTag("kalyan")) {
        narik = true;  // a flicker already running is not restarted
        playOnAm(boteSound);
        Engine::get().destroy(found);
    } else if (found.compareTag("bote")) {
        spawn(prefBoteDie, raised);
        BoteOn();
        playOnAm(boteSound);
        Engine::get().destroy(found);
    } else if (const PowerUp* p = powerUpWithTag(found.tag()); p && !p->ownStep) {
        takePowerUp(*p, found, raised);  // the double coins, and any like them
    } else if (found.compareTag("mag")) {
        spawn(prefMagnitDie, raised);
        playOnAm(magnetSound);
        Engine::get().destroy(found);
        magObj->setActive(true);
        magObj2->setActive(true);
        if (magnetOn) timer7 -= MagnetTime;
        else magnetOn = true;
    } else if (found.compareTag("jetPuck")) {
        spawn(prefJpuckDie, raised);
        body().addForce(Vec3(0.0f, kFlightLift, 0.0f), Rigidbody::ForceMode::VelocityChange);
        playOnAm(jetSound);
        Engine::get().destroy(found);
        jPuck = true;
        fLy();
    } else if (found.compareTag("book")) {
        treasure(BookCount, SaveKeys::abook);
    } else if (found.compareTag("dudka")) {
        treasure(DudkaCount, SaveKeys::adudka);
    } else if (found.compareTag("medal")) {
        treasure(MedalCount, SaveKeys::amedal);
    } else if (found.compareTag("vaza")) {
        treasure(VazaCount, SaveKeys::avaza);
    } else if (found.compareTag("zmey")) {
        treasure(ZmeyCount, SaveKeys::azmey);
    } else if (found.compareTag("lampa")) {
        Engine::get().destroy(found);
        playOnAm(x2Sound);
        roundLife += 1;  // one revive in this run; lamps are not kept
    }
}

void Controller::takePowerUp(const PowerUp& p, SceneObject& found, const Vec3& at) {
    spawn(this->*p.effect, at);
    if (*p.on) *p.timer -= *p.duration;
    else *p.on = true;
    playOnAm(this->*p.sound);
    Engine::get().destroy(found);
}

void Controller::flightCoins() {
    if (!jPuck || die) return;
    // A fixed rate a second, never doubled; what a frame earns beyond whole coins waits for the
    // next (the margin keeps a frame of 1/60 s, as the clock rounds it, at one coin).
    flightCoinsOwed += Time::deltaTime() * kFlightCoinsPerSecond;
    const int paid = static_cast<int>(flightCoinsOwed + 1e-3f);
    coinCount = saturatingAdd(coinCount, paid);
    flightCoinsOwed -= static_cast<float>(paid);
}

void Controller::BoteOn() {
    botLeft->setActive(true);
    botRight->setActive(true);
    if (botOn) {
        timer4 -= BotsTime;
    } else {
        jumpVelocity.y += 1.0f;
        botOn = true;
    }
}

void Controller::fLy() {
    const std::shared_ptr<Texture>& texture = kvr == 4 ? KoverText3 : kvr == 5 ? KoverText1 : KoverText2;
    MeshRenderer* r = koverGo->getComponent<MeshRenderer>();
    if (!r) throw MissingReference();
    r->ownMaterial().mainTexture = texture;
    if (jPuck) setAnimationState(&AnimationManager::FlyUpper);
}

void Controller::groundProbe() {
    RaycastHit hit;
    const Vec3 knees = transform().position() + Vec3(0.0f, kGroundProbeRise, 0.0f);
    if (!Physics::raycast(knees, Vec3(0.0f, -1.0f, 0.0f), hit, kGroundProbeRise + kGroundProbeLength, notPickUps())) return;
    SceneObject& found = hit.collider->object();
    const bool ground = found.compareTag("ground");
    const bool blocks = found.compareTag("blocks");
    const bool jumper = found.compareTag("jumper");
    if (ground || blocks || jumper) {
        isGround = true;
        isJump = false;
    }
    noNeed = ground || jumper;
    rolled = blocks || jumper;
    if (ground && coldr) keepOnTheStreet(hit.point.y);
    if (found.compareTag("koll")) stumble(found);
}

void Controller::keepOnTheStreet(float street) {
    // The solid obstacles that pass through him in the grace period push his body every way,
    // down into the street too: his feet stay on it.
    const float feet = cc->center().y - 0.5f * cc->height();  // below his pivot
    Transform& t = transform();
    Vec3 p = t.position();
    if (p.y + feet >= street) return;
    p.y = street - feet;
    t.setPosition(p);
    Rigidbody& b = body();
    Vec3 v = b.velocity();
    if (v.y < 0.0f) b.setVelocity(Vec3(v.x, 0.0f, v.z));
}

void Controller::stumble(SceneObject& sacks) {
    setAnimationState(die ? &AnimationManager::Dead : &AnimationManager::Needles);
    guarde->setActive(true);
    if (timerG && !die) {
        // The guard was close: the stumble is fatal.
        die = true;
        crashBeat.begin(CrashCause::Guard, obstacleOf(sacks).object);
        DieTru();
        timerG = false;
    } else {
        guardGo = true;  // a chase already running goes on unchanged
    }
}

void Controller::airborneSwitch() {
    if (isGround || !isJump) return;
    setAnimationState(&AnimationManager::JumpLoop);
    isJump = false;
}

void Controller::sideProbes() {
    const Vec3 from = raycast->transform().position();
    RaycastHit hit;
    if (!Physics::raycast(from, Vec3(-1.0f, 0.0f, 0.0f), hit, kSideProbeLength) &&
        !Physics::raycast(from, Vec3(1.0f, 0.0f, 0.0f), hit, kSideProbeLength))
        return;
    if (!isObstacle(hit.collider->object())) return;
    // A bump into an obstacle's side brings the guard, but never kills.
    guarde->setActive(true);
    guardGo = true;
}

float Controller::laneEase(float speed, float dt) {
    // Each frame covers a part of the way left: `speed` x frame time of it at 60 frames a second,
    // and at any other rate what the same time covers there, so he reaches his lane in the same
    // time at 20 or 240 frames a second (a part of speed x frame time every frame came 50 %
    // quicker at 20).
    const float perSixtieth = std::clamp(speed / 60.0f, 0.0f, 1.0f);
    return std::clamp(1.0f - std::pow(1.0f - perSixtieth, 60.0f * dt), 0.0f, 1.0f);
}

void Controller::sidewaysMotion() {
    Transform& t = transform();
    const Vec3 here = t.position();
    const Vec3 target(sw, here.y, 0.0f);
    t.setPosition(math::lerp(here, target, laneEase(GenerationState::speed, Time::deltaTime())));
}

void Controller::leftTheStreet() {
    // Nothing of the street lies this far down: whatever put him here, the run is over rather
    // than a fall for ever.
    if (die || transform().position().y >= kBelowTheStreet) return;
    const Vec3 p = transform().position();
    Log::line(fmt::format("The hero left the street at ({:.2f}, {:.2f}, {:.2f}); the run ends", p.x, p.y, p.z));
    die = true;
    crashBeat.begin(CrashCause::Street, nullptr);
    DieTru();
}

// ---- death and revive ----

void Controller::DieTru() {
    if (!die) return;
    // The only place where the run's coins reach the purse; a second call stores the same sum.
    SPrefs::SetInt(SaveKeys::acoin, saturatingAdd(coinsAll, coinCount));
    SPrefs::Save();
    askForAdvert();
    Log::line("Ads Shows");
    if (!jPuck) guarde->setActive(true);
    bg->setEnabled(false);
    playOnAm(dieSound);
    setAnimationState(&AnimationManager::Dead);
    pauseButton->setActive(false);
}

void Controller::NoSaved() {
    lifesave = false;
    player().setEnabled(true);
    saveButton->setActive(false);
    saveButtonBG->setActive(false);
    swiped2 = true;
    die = true;
    DieTru();
}

void Controller::SavedLife() {
    lifesave = false;
    timerl = 0.0f;  // the next offer lasts its whole 4 s, as its ring shows
    roundLife -= 1;
    saveButton->setActive(false);
    saveButtonBG->setActive(false);
    coldr = true;
}

void Controller::askForAdvert() {
    // The crash's beat asks when it is over (crashBeatStep).
    if (crashBeat.holding()) return;
    showInterstitialAdvert();
    // The session's deaths pace the interstitials: one a run, and a replay's are not the player's.
    if (!deathTold && !Replays::playing()) {
        deathTold = true;
        noteDeathForAdverts();
    }
}

// ---- trigger exit: the short fall off the end of an obstacle ----

void Controller::onTriggerExit(Collider& other) {
    if (!other.object().compareTag("blocks")) return;
    if (isJump || swiped || noNeed) return;
    setAnimationState(&AnimationManager::JumpBetman);
}

// ---- input actions ----

void Controller::Left() {
    if (!MoveGate::lets(MoveGate::Left)) return;  // a tutorial's prompt teaches another move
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
    if (!MoveGate::lets(MoveGate::Right)) return;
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
    if (!MoveGate::lets(MoveGate::Jump)) return;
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
    if (!MoveGate::lets(MoveGate::Roll)) return;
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

void Controller::spawn(const Ref<SceneObject>& effect, const Vec3& at) {
    Engine::get().instantiate(*effect, at, transform().rotation());
}

void Controller::playOnAm(const std::shared_ptr<AudioClip>& clip) {
    am->clip = clip;
    am->play();
}

void Controller::setAnimationState(AnimationManager::AnimationHandle state) { animationManager->animationState = state; }

Rigidbody& Controller::body() const {
    Rigidbody* b = body_.of(object());
    if (!b) throw MissingReference();
    return *b;
}

Animation& Controller::player() const {
    Animation* a = player_.of(object());
    if (!a) throw MissingReference();
    return *a;
}

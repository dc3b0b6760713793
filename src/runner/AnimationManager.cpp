/*
 * Drives the hero's animation by calling one member-function pointer a frame, the routine held in
 * animationState. A state routine usually plays its clip, sets a playback speed where it has one,
 * and compares the clip's normalised time with a threshold to choose the next routine. Controller
 * pushes states in from outside by overwriting that pointer, while the routines read back its
 * jPuck, swiped2 and isGround flags and the shared GenerationState::speed. A clip must be known to
 * the player before its state is read, so routines return early when play fails.
 */
#include "runner/AnimationManager.h"

#include <array>
#include <utility>

#include "anim/Animation.h"
#include "anim/AnimationState.h"
#include "core/RunState.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"

namespace {

// Returns a reference, so the fallback for a set without a clip is a static string that outlives
// the call.
const std::string& clipName(const AnimationManager::AnimationSet& set) {
    static const std::string none;
    return set.animation ? set.animation->name : none;
}

using Handle = AnimationManager::AnimationHandle;
// Both lookups below scan this one table. A routine left out of it would still run, but stateNamed
// would give null for it and nameOf an empty name.
constexpr std::array<std::pair<std::string_view, Handle>, 16> kStates{{
    {"Run", &AnimationManager::Run},
    {"Jump", &AnimationManager::Jump},
    {"JumpSecond", &AnimationManager::JumpSecond},
    {"JumpLoop", &AnimationManager::JumpLoop},
    {"TurnLeft", &AnimationManager::TurnLeft},
    {"TurnRight", &AnimationManager::TurnRight},
    {"Roll", &AnimationManager::Roll},
    {"Slide", &AnimationManager::Slide},
    {"Dead", &AnimationManager::Dead},
    {"JumpBetman", &AnimationManager::JumpBetman},
    {"JumpBetman2", &AnimationManager::JumpBetman2},
    {"Needles", &AnimationManager::Needles},
    {"FlyUpper", &AnimationManager::FlyUpper},
    {"Flying", &AnimationManager::Flying},
    {"fLeft", &AnimationManager::fLeft},
    {"fRight", &AnimationManager::fRight},
}};

}  // namespace

AnimationManager::AnimationHandle AnimationManager::stateNamed(std::string_view name) {
    for (const auto& [n, h] : kStates)
        if (n == name) return h;
    return nullptr;
}

// The views point at the table's string literals, so a caller may keep the result.
std::string_view AnimationManager::nameOf(AnimationHandle state) {
    for (const auto& [n, h] : kStates)
        if (h == state) return n;
    return {};
}

void AnimationManager::start() {
    controller = object().getComponent<Controller>();
    // Replaces whatever state was stored before start ran.
    animationState = &AnimationManager::Run;
}

void AnimationManager::update() {
    // One routine runs per update: a state it stores here takes effect on the next frame.
    if (animationState) (this->*animationState)();
}

// ---- helpers ----

Animation& AnimationManager::player() const {
    Animation* a = player_.of(object());
    if (!a) throw MissingReference();
    return *a;
}

bool AnimationManager::play(const AnimationSet& set) const { return player().play(clipName(set)); }

bool AnimationManager::crossFade(const AnimationSet& set, float fadeLength) const {
    Animation& a = player();
    // The fade is requested only for a known clip; otherwise play's result makes the caller stop
    // before it reads progress.
    if (!a.hasClip(clipName(set))) return a.play(clipName(set));  // logs the missing clip once
    a.crossFade(clipName(set), fadeLength);
    return true;
}

// Dereferences the lookup unchecked, so callers first make sure the clip exists, through play,
// crossFade or hasClip.
AnimationState& AnimationManager::stateOf(const AnimationSet& set) const { return *player().state(clipName(set)); }

void AnimationManager::setSpeed(const AnimationSet& set, float speed) const {
    // Before the first play of a missing clip there is nothing to set; play reports it.
    if (player().hasClip(clipName(set))) stateOf(set).speed = speed;
}

float AnimationManager::progress(const AnimationSet& set) const { return stateOf(set).normalizedTime; }

// ---- states ----

void AnimationManager::Run() {
    // During a flight this state leaves the player untouched, so it cannot replace a flying clip.
    if (Controller::jPuck) return;
    if (!play(run)) return;
    // With a track speed of 10 and a factor of 1.2 the clip plays at 12, so the stride follows the
    // run.
    speed_Run = GenerationState::speed * run.speedAnimation;
    setSpeed(run, speed_Run);
}

// At t = 0.7 the air loop starts if swiped2 is set; otherwise the take-off plays on until t passes
// 0.95.
void AnimationManager::Jump() {
    if (!play(jumpUp)) return;
    const float t = progress(jumpUp);
    // Inside the jump window the take-off is cut short.
    if ((t > 0.65f && Controller::swiped2) || t > 0.95f) animationState = &AnimationManager::JumpLoop;
}

// Shares the roll clip with Roll but sets no speed and leads to the air loop, not to the run.
void AnimationManager::JumpSecond() {
    if (!play(roll)) return;
    if (progress(roll) > 0.95f) animationState = &AnimationManager::JumpLoop;
}

void AnimationManager::JumpLoop() {
    if (!crossFade(jumpLoop, 0.3f)) return;
    // Landing needs both conditions: the loop must pass 0.12 even if isGround is already true.
    if (progress(jumpLoop) > 0.12f && Controller::isGround) animationState = &AnimationManager::Run;
}

void AnimationManager::TurnLeft() {
    setSpeed(turnLeft, turnLeft.speedAnimation);
    if (!play(turnLeft)) return;
    if (progress(turnLeft) > 0.95f) animationState = &AnimationManager::Run;
}

void AnimationManager::TurnRight() {
    setSpeed(turnRight, turnRight.speedAnimation);
    if (!play(turnRight)) return;
    if (progress(turnRight) > 0.95f) animationState = &AnimationManager::Run;
}

void AnimationManager::Roll() {
    speed_roll = GenerationState::speed * roll.speedAnimation;
    setSpeed(roll, speed_roll);
    if (!play(roll)) return;
    if (progress(roll) > 0.95f) animationState = &AnimationManager::Run;
}

void AnimationManager::Slide() {
    speed_slide = GenerationState::speed * slide.speedAnimation;
    setSpeed(slide, speed_slide);
    if (!play(slide)) return;
    if (progress(slide) > 0.95f) animationState = &AnimationManager::Run;
}

// Has no way out of its own; the state holds until another component replaces it.
void AnimationManager::Dead() { play(dead); }

void AnimationManager::JumpBetman() {
    if (Controller::jPuck) return;
    if (!play(jumpDown)) return;
    if (progress(jumpDown) > 0.6f) animationState = &AnimationManager::Run;
}

// Same clip as JumpBetman, but held almost to its end (0.99, not 0.6). Controller::flight clears
// jPuck before storing this state, otherwise the first check would stall it.
void AnimationManager::JumpBetman2() {
    if (Controller::jPuck) return;
    if (!play(jumpDown)) return;
    if (progress(jumpDown) > 0.99f) animationState = &AnimationManager::Run;
}

void AnimationManager::Needles() {
    if (!play(needles)) return;
    needles_Run = GenerationState::speed * needles.speedAnimation;
    setSpeed(needles, needles_Run);
    if (progress(needles) > 0.95f) animationState = &AnimationManager::Run;
}

void AnimationManager::FlyUpper() {
    if (!play(flyUp)) return;
    if (progress(flyUp) > 0.95f) animationState = &AnimationManager::Flying;
}

// Never moves on by itself: Controller::flight ends it when the flight time runs out.
void AnimationManager::Flying() {
    if (!play(fly)) return;
    setSpeed(fly, GenerationState::speed * fly.speedAnimation);
}

// Side moves in the air return to Flying, where the ground turns return to Run, and their speed
// ignores the track's.
void AnimationManager::fLeft() {
    setSpeed(flyLeft, flyLeft.speedAnimation);
    if (!play(flyLeft)) return;
    if (progress(flyLeft) > 0.95f) animationState = &AnimationManager::Flying;
}

void AnimationManager::fRight() {
    setSpeed(flyRight, flyRight.speedAnimation);
    if (!play(flyRight)) return;
    if (progress(flyRight) > 0.95f) animationState = &AnimationManager::Flying;
}

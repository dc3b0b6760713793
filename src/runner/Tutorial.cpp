#include "runner/Tutorial.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "app/Engine.h"
#include "core/Replays.h"
#include "core/RunState.h"
#include "core/TutorialProgress.h"
#include "input/Gamepads.h"
#include "input/Input.h"
#include "input/KeyBindings.h"
#include "lang/Lang.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "time/Time.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

constexpr float kRayStart = 0.6f;       // just ahead of the hero's body, as his probes look
constexpr float kOnTheStreet = 0.3f;    // feet higher than this: on top of a cart
constexpr float kCentred = 0.2f;        // off his lane's centre by less: done changing lanes
constexpr float kRoomToSlow = 2.0f;     // an obstacle nearer than its stop and this is left to the player
constexpr float kStandStill = 0.1f;     // slower than this, the run stands still
constexpr float kShakeSeconds = 0.4f;
constexpr float kFingerTravel = 38.0f;  // canvas units either side of the picture's centre
constexpr float kCapApart = 36.0f;  // two caps side by side, within the picture

// The first key of an action that is a keyboard key (pad: a pad key, the face buttons first
// for a jump or a roll, which is what a pad player reaches for).
std::optional<Key> firstKey(Action a, bool pad) {
    const std::vector<Key>& keys = KeyBindings::current().keys(a);
    if (pad && (a == Action::Jump || a == Action::Roll))
        for (Key k : keys)
            if (k == Key::PadA || k == Key::PadB) return k;
    for (Key k : keys)
        if (KeyBindings::isPadKey(k) == pad) return k;
    return std::nullopt;
}

// A pad key as its player knows it.
std::string padName(Key k) {
    switch (k) {
        case Key::PadA: return "A";
        case Key::PadB: return N_("B");
        case Key::PadStart: return N_("Start");
        case Key::PadUp: return N_("Up");
        case Key::PadDown: return N_("Down");
        case Key::PadLeft: return N_("Left");
        case Key::PadRight: return N_("Right");
        case Key::StickUp: return N_("Stick up");
        case Key::StickDown: return N_("Stick down");
        case Key::StickLeft: return N_("Stick left");
        case Key::StickRight: return N_("Stick right");
        default: return std::string(KeyBindings::keyName(k));
    }
}

std::string keyLabel(Key k) { return KeyBindings::isPadKey(k) ? padName(k) : std::string(KeyBindings::keyName(k)); }

const char* moveWords(Tutorial::Prompt p, bool pad) {
    switch (p) {
        case Tutorial::Prompt::Sideways: return pad ? N_("on the pad to change lane") : N_("to change lane");
        case Tutorial::Prompt::Jump: return pad ? N_("on the pad to jump") : N_("to jump");
        default: return pad ? N_("on the pad to roll") : N_("to roll");
    }
}

void place(SceneObject* o, float x, float y) {
    if (!o) return;
    if (auto* r = o->getComponent<UiRect>()) r->anchoredPosition = Vec2(x, y);
}

bool notWatched() { return Replays::playing() || Replays::dailyRun() || Input::replaying(); }

}  // namespace

Tutorial::Prompt Tutorial::nextPrompt() const {
    if (phase_ == Phase::Off) return Prompt::None;
    const int met = TutorialProgress::met();
    return met >= TutorialProgress::kPrompts ? Prompt::None : static_cast<Prompt>(met);
}

const std::string& Tutorial::captionText() const { return text_; }

float Tutorial::stopDistance(Prompt p, float speed) {
    switch (p) {
        // Late enough for the lane change to clear what is in the way, as at full speed.
        case Prompt::Sideways: return 0.4f * speed + 1.5f;
        // Where a jump at this speed clears crates and lands on a cart.
        case Prompt::Jump: return std::max(1.5f, 0.55f * speed - 2.0f);
        // Close enough for the half second of the roll to pass under the carpet.
        default: return 0.2f * speed;
    }
}

void Tutorial::start() {
    show(false);
    SceneObject* h = Engine::get().findWithTag("Player");
    hero_ = h ? h->getComponent<Controller>() : nullptr;
    if (!hero_ || !TutorialProgress::sessionTeaches() || TutorialProgress::done() || notWatched()) return;
    if (Gamepads::count() > 0) device_ = Device::Pad;
    phase_ = Phase::Watching;
}

void Tutorial::onDisable() {
    // Whatever happens to the run screen, the world goes on at its own pace.
    if (phase_ == Phase::Waiting || phase_ == Phase::Resuming) {
        Time::setTimeScale(1.0f);
        MoveGate::openAll();
    }
}

void Tutorial::update() {
    if (phase_ == Phase::Off) return;
    noteDevice();
    const float real = Time::unscaledDeltaTime();
    // A lost run, or one waiting on a revive, has other things to say: the prompt goes, and the
    // next run takes up the tutorial where this one left it.
    if (ControllerState::die || ControllerState::lifesave) {
        stopTeaching();
        return;
    }
    switch (phase_) {
        case Phase::Watching:
            if (calm()) begin();
            break;
        case Phase::Waiting:
            waitFor();
            if (phase_ == Phase::Waiting) animate(real);
            break;
        case Phase::Resuming:
            Time::setTimeScale(Time::timeScale() + real / kResumeSeconds);
            if (Time::timeScale() >= 1.0f) phase_ = TutorialProgress::done() ? Phase::Off : Phase::Watching;
            break;
        case Phase::Off: break;
    }
}

uint8_t Tutorial::freeSides(float fromZ, float toZ, bool beside) const {
    const Vec3 p = hero_->transform().position();
    uint8_t sides = 0;
    for (int dir : {-1, 1}) {
        const int other = lane() + dir;
        if (other < -1 || other > 1) continue;
        if (LaneAhead::clear(static_cast<float>(other) * hero_->DistSwipe, p.x, p.y, fromZ, toZ, beside))
            sides |= dir < 0 ? MoveGate::Left : MoveGate::Right;
    }
    return sides;
}

int Tutorial::lane() const { return static_cast<int>(std::lround(hero_->sw / hero_->DistSwipe)); }

bool Tutorial::calm() const {
    using C = ControllerState;
    if (PauseMenuState::Pause || C::jPuck || hero_->coldr || !C::isGround || C::swiped2 || C::crouch || hero_->timer != 0.0f)
        return false;
    const Vec3 p = hero_->transform().position();
    return p.y < kOnTheStreet && std::abs(p.x - hero_->sw) < kCentred;
}

bool Tutorial::begin() {
    const Prompt next = nextPrompt();
    if (next == Prompt::None) return false;
    const float speed = GenerationState::speed;
    const float stop = stopDistance(next, speed);
    const Vec3 p = hero_->transform().position();
    const LaneAhead here = LaneAhead::look(hero_->sw, p.y, kRayStart, kLookAhead);
    if (here.asks == LaneAhead::Asks::Nothing || here.distance > stop + kSlowing || here.distance < stop + kRoomToSlow)
        return false;
    uint8_t allowed = 0;
    switch (next) {
        case Prompt::Sideways:
            // A lane beside that will be free from where the hero is when the run stands still
            // to well past what is in the way.
            allowed = freeSides(kRayStart + here.distance - stop - 3.0f, kRayStart + here.distance + 6.0f, false);
            break;
        case Prompt::Jump:
            if (here.asks == LaneAhead::Asks::Jump) allowed = MoveGate::Jump;
            break;
        case Prompt::Roll:
            if (here.asks == LaneAhead::Asks::Roll) allowed = MoveGate::Roll;
            break;
        case Prompt::None: break;
    }
    if (!allowed) return false;
    // From here on the run no longer plays as its inputs alone say: it is not kept as a replay.
    if (!forgotten_) {
        Replays::forgetThisRun();
        forgotten_ = true;
    }
    prompt_ = next;
    allowed_ = allowed;
    swAtStart_ = hero_->sw;
    clock_ = 0.0f;
    shake_ = 0.0f;
    MoveGate::only(allowed);
    MoveGate::takeHeldBack();
    phase_ = Phase::Waiting;
    if (auto* r = panel ? panel->getComponent<UiRect>() : nullptr) panelX_ = r->anchoredPosition.x;
    describe();
    show(true);
    return true;
}

void Tutorial::waitFor() {
    if (moveMade()) {
        endPrompt(true);
        return;
    }
    // Paused (the panel, the revive's count, Resume's 3-2-1): the pause has the screen and its own
    // clock, which must run; the prompt and the slow street come back with the run.
    if (PauseMenuState::Pause) {
        show(false);
        Time::setTimeScale(1.0f);
        return;
    }
    show(true);
    if (const uint8_t refused = MoveGate::takeHeldBack()) {
        heldBack_ += std::popcount(refused);
        shake_ = kShakeSeconds;
    }
    const float stop = stopDistance(prompt_, GenerationState::speed);
    const Vec3 p = hero_->transform().position();
    const LaneAhead here = LaneAhead::look(swAtStart_, p.y, kRayStart, kLookAhead);
    if (here.asks == LaneAhead::Asks::Nothing) {  // gone some other way: nothing to wait for
        endPrompt(false);
        return;
    }
    // Which way the lane may change, as the street beside him is now (what stands beside him
    // counts once the run stands still); a way that closes keeps the last that was open.
    if (prompt_ == Prompt::Sideways) {
        if (const uint8_t sides = freeSides(-3.0f, kRayStart + here.distance + 6.0f, true)) allowed_ = sides;
        MoveGate::only(allowed_);
    }
    // Slower the nearer it comes, to a stand a little short of it: the street keeps some
    // way to go whatever the frame time.
    float scale = std::sqrt(std::clamp((here.distance - stop) / kSlowing, 0.0f, 1.0f));
    // Never past the stop, however long the frames: this frame's way may be still to come (the
    // track may move after this look), the next frame's comes at the new scale.
    const float frameWay = GenerationState::speed * Time::unscaledDeltaTime();
    const float left = here.distance - stop - frameWay * Time::timeScale();
    if (frameWay > 0.0f) scale = std::min(scale, std::max(0.0f, left) / frameWay);
    if (scale < kStandStill) scale = 0.0f;
    Time::setTimeScale(scale);
}

bool Tutorial::moveMade() const {
    switch (prompt_) {
        case Prompt::Sideways: return hero_->sw != swAtStart_;
        // The jump's window opens with the take-off (a hero on the ground, as the prompt began,
        // takes off): the ground probe of the same frame still finds the street under him.
        case Prompt::Jump: return ControllerState::swiped2;
        case Prompt::Roll: return ControllerState::crouch;
        case Prompt::None: return false;
    }
    return false;
}

void Tutorial::endPrompt(bool met) {
    if (met) TutorialProgress::setMet(static_cast<int>(prompt_) + 1);
    MoveGate::openAll();
    show(false);
    prompt_ = Prompt::None;
    phase_ = Phase::Resuming;
}

void Tutorial::Skip() {
    if (phase_ == Phase::Off) return;
    TutorialProgress::skip();
    // The run comes back to speed as after a move; nothing more is taught.
    if (phase_ == Phase::Waiting) endPrompt(false);
    else if (phase_ == Phase::Watching) phase_ = Phase::Off;
}

void Tutorial::preview(Prompt p) {
    prompt_ = p;
    if (p != Prompt::None) describe();
    show(p != Prompt::None);
}

void Tutorial::show(bool on) {
    if (panel && panel->activeSelf() != on) panel->setActive(on);
}

void Tutorial::noteDevice() {
    if (Input::touchCount() > 0) {
        device_ = Device::Touch;
        return;
    }
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!Input::getKeyDown(key)) continue;
        device_ = KeyBindings::isPadKey(key) ? Device::Pad : Device::Keys;
        return;
    }
}

void Tutorial::describe() {
    described_ = device_;
    const bool sideways = prompt_ == Prompt::Sideways;
    const Action first = sideways ? Action::Left : prompt_ == Prompt::Jump ? Action::Jump : Action::Roll;
    std::optional<Key> k1, k2;
    if (device_ != Device::Touch) {
        const bool pad = device_ == Device::Pad;
        k1 = firstKey(first, pad);
        if (sideways) k2 = firstKey(Action::Right, pad);
    }
    const bool byKeys = k1 && (!sideways || k2);
    if (!byKeys) {
        // A touch screen, or no key of that kind bound: the gesture.
        text_ = sideways ? N_("Swipe left or right") : prompt_ == Prompt::Jump ? N_("Swipe up") : N_("Swipe down");
        if (arrow) arrow->sprite = sideways ? arrowSideways : prompt_ == Prompt::Jump ? arrowUp : arrowDown;
    } else {
        // The key names are looked up on their own when the caption is drawn.
        const std::string first = keyLabel(*k1);
        text_ = sideways ? Lang::compose(N_("Press {} or {}"), {first, keyLabel(*k2)}) : Lang::compose(N_("Press {}"), {first});
        if (cap1Label) cap1Label->text = keyLabel(*k1);
        if (cap2Label && k2) cap2Label->text = keyLabel(*k2);
        // The caps stand as the keys do under the player's hand, the left move's on the left, in
        // a right-to-left language too (where the box's places are mirrored).
        const float right = Lang::rightToLeft() ? -kCapApart : kCapApart;
        place(cap1.get(), sideways ? -right : 0.0f, 0.0f);
        place(cap2.get(), right, 0.0f);
        if (cap2) cap2->setActive(sideways);
    }
    if (caption) caption->text = text_;
    const std::string what = moveWords(prompt_, byKeys && device_ == Device::Pad);
    if (purpose) purpose->text = what;
    text_ += " " + what;  // the whole prompt as one line, for the log and the tests
    if (gesture) gesture->setActive(!byKeys);
    if (keys) keys->setActive(byKeys);
}

void Tutorial::animate(float realDt) {
    if (device_ != described_) describe();  // the player took up another device
    clock_ += realDt;
    // The finger runs along the arrow and starts again; sideways it goes there and back.
    const float cycle = 1.2f;
    const float t = std::fmod(clock_, cycle) / cycle;
    float along = std::min(1.0f, t / 0.75f) * 2.0f - 1.0f;  // -1 to 1, then a rest at the end
    if (prompt_ == Prompt::Sideways) {
        if (std::fmod(clock_, 2.0f * cycle) >= cycle) along = -along;
        place(finger.get(), along * kFingerTravel, 0.0f);
    } else {
        place(finger.get(), 0.0f, (prompt_ == Prompt::Jump ? along : -along) * kFingerTravel);
    }
    // A wrong move shakes the box.
    float dx = 0.0f;
    if (shake_ > 0.0f) {
        shake_ = std::max(0.0f, shake_ - realDt);
        dx = std::sin(shake_ * 2.0f * std::numbers::pi_v<float> * 12.0f) * 10.0f * (shake_ / kShakeSeconds);
    }
    if (auto* r = panel ? panel->getComponent<UiRect>() : nullptr) r->anchoredPosition.x = panelX_ + dx;
}

void Tutorial::stopTeaching() {
    Time::setTimeScale(1.0f);
    MoveGate::openAll();
    show(false);
    prompt_ = Prompt::None;
    phase_ = Phase::Off;
}

/*
 * Plays an object's clips by keeping one playback state per clip name and posing the object's
 * parts from the enabled states. play(), crossFade() and stop() only change states; parts move in
 * sample(), which first advances the enabled states and then either writes a single full-weight
 * clip straight to the parts or gathers weighted values in one slot per part and blends them. Clip
 * tracks are tied to parts when a state is first posed after a start. Enabled players list
 * themselves in the shared `active_`, and states are built on first need, so most calls work
 * before awake().
 */
#include "anim/Animation.h"

#include <algorithm>

#include <fmt/format.h>

#include "log/Log.h"
#include "scene/SceneObject.h"

// The states, bindings and slots start empty, and the copy is not in `active_` until its own
// onEnable().
Animation::Animation(const Animation& other)
    : Component(other), clips(other.clips), clip(other.clip), playAutomatically(other.playAutomatically) {}

Animation::~Animation() {
    // Players are disabled before they go; the list is searched only for one that was not.
    if (listed_) std::erase(active_, this);
}

void Animation::awake() { buildStates(); }

void Animation::onEnable() {
    active_.push_back(this);
    listed_ = true;
    // Re-enabling a frozen player carries on; a player with nothing playing starts afresh.
    if (playAutomatically && clip && !isPlaying()) play();
}

// Only the list entry goes; the states keep their time and weight, which lets onEnable() carry on
// from the frozen pose.
void Animation::onDisable() {
    std::erase(active_, this);
    listed_ = false;
}

// ---- clips and states ----

void Animation::buildStates() {
    if (statesBuilt_) return;
    statesBuilt_ = true;
    for (const auto& c : clips)
        if (c) addClip(c);
    // A listed clip with the default clip's name wins, and play() then plays that one, since it
    // goes by name.
    if (clip && !find(clip->name)) addClip(clip);
}

void Animation::addClip(std::shared_ptr<AnimationClip> c) {
    if (!c) return;
    statesBuilt_ = true;
    auto fresh = std::make_unique<AnimationState>(std::move(c));
    for (auto& s : states_) {
        if (s->name == fresh->name) {
            // Replacing destroys the old state with its time, weight and bindings, so a pointer
            // that state() gave for this name must not be used afterwards.
            s = std::move(fresh);
            return;
        }
    }
    // The states are held by pointer, so those handed out earlier stay valid when the vector
    // grows.
    states_.push_back(std::move(fresh));
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() const {
    const_cast<Animation*>(this)->buildStates();
    return states_;
}

// Does not build the states; callers that may come first call buildStates() before it. stop(name)
// does not need to, as without states nothing plays.
AnimationState* Animation::find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

bool Animation::hasClip(std::string_view name) const {
    const_cast<Animation*>(this)->buildStates();
    return find(name) != nullptr;
}

AnimationState* Animation::findOrReport(std::string_view name) {
    buildStates();
    if (AnimationState* s = find(name)) return s;
    // Asked for every frame by a state machine: said once.
    Log::errorOnce(object().path(), fmt::format("no clip {}", name),
                   fmt::format("Animation on '{}' has no clip named '{}'", object().path(), name));
    return nullptr;
}

AnimationState* Animation::state(std::string_view name) {
    buildStates();
    if (AnimationState* s = find(name)) return s;
    throw MissingReference();
}

// ---- playing ----

void Animation::startState(AnimationState& s) {
    s.rewind();
    s.enabled = true;
    // Makes the next pose look again for parts that were missing or have gone; parts still alive
    // stay cached in the bindings.
    s.bound_ = false;
}

bool Animation::play(std::string_view name) {
    AnimationState* s = findOrReport(name);
    if (!s) return false;
    for (auto& other : states_)
        if (other.get() != s && other->enabled) other->stop();
    if (!s->enabled) startState(*s);
    // Also cancels a crossfade under way: a clip that had faded down to 0.4 is back at full weight
    // at once, with its time kept.
    s->weight = 1.0f;
    s->fadeRate_ = 0.0f;
    s->fadeTarget_ = 1.0f;
    return true;
}

void Animation::play() {
    if (!clip) {
        Log::errorOnce(object().path(), "no default clip",
                       fmt::format("Animation on '{}' has no default clip to play", object().path()));
        return;
    }
    play(clip->name);
}

void Animation::crossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) {
        play(name);
        return;
    }
    AnimationState* s = findOrReport(name);
    if (!s) return;
    // A clip already playing fades on from its present weight and time; only a stopped one begins
    // at zero.
    if (!s->enabled) {
        startState(*s);
        s->weight = 0.0f;
    }
    // Weight per second for a whole fade: 0.5 seconds gives a rate of 2, so a clip at weight 1 is
    // out after 0.5 seconds and one at 0.5 after 0.25.
    const float rate = 1.0f / fadeLength;
    for (auto& other : states_) {
        if (!other->enabled) continue;
        other->fadeTarget_ = other.get() == s ? 1.0f : 0.0f;
        other->fadeRate_ = rate;
    }
}

bool Animation::isPlaying(std::string_view name) const {
    const_cast<Animation*>(this)->buildStates();
    const AnimationState* s = find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::stop() {
    for (auto& s : states_) s->stop();
}

void Animation::stop(std::string_view name) {
    if (AnimationState* s = find(name)) s->stop();
}

// ---- sampling ----

int Animation::slotFor(const SceneObject& part) {
    // A slot belongs to a part, not to a clip, so all states that move the same part gather in the
    // same place. The const_cast serves only to make a Ref to compare and store.
    const Ref<SceneObject> ref(const_cast<SceneObject*>(&part));
    for (size_t i = 0; i < slotParts_.size(); ++i)
        if (slotParts_[i] == ref) return static_cast<int>(i);
    // Reuse the slot of a part that is gone.
    for (size_t i = 0; i < slotParts_.size(); ++i) {
        if (!slotParts_[i]) {
            // A binding of the gone part may still hold this index, but accumulate() skips it
            // because its part is null.
            slotParts_[i] = ref;
            return static_cast<int>(i);
        }
    }
    // Both vectors grow together, as one index serves both.
    slotParts_.push_back(ref);
    slots_.emplace_back();
    return static_cast<int>(slotParts_.size() - 1);
}

void Animation::bind(AnimationState& s) {
    s.bound_ = true;
    const auto& tracks = s.clip_->tracks;
    if (s.bindings_.size() != tracks.size()) {
        s.bindings_.clear();
        s.bindings_.resize(tracks.size());
        // Bindings point into the clip's own tracks, so that vector must not be reallocated while
        // a state is bound to it.
        for (size_t i = 0; i < tracks.size(); ++i) s.bindings_[i].track = &tracks[i];
    }
    // Parts found before stay cached while they live; the others are looked up again.
    for (auto& b : s.bindings_) {
        if (b.part) continue;
        const std::string& path = b.track->path;
        // An empty path means the player's own object.
        SceneObject* part = path.empty() ? &object() : transform().find(path);
        if (!part) {
            if (!b.missingLogged) {
                b.missingLogged = true;
                Log::errorOnce(object().path(), fmt::format("clip {} no part {}", s.name, path),
                               fmt::format("Animation clip '{}' on '{}': no part '{}'; its keys are skipped", s.name,
                                           object().path(), path));
            }
            continue;
        }
        b.part = part;
        b.slot = slotFor(*part);
    }
}

void Animation::advance(AnimationState& s, float dt) {
    if (s.ended_) {
        // It ended in the last sample and was read as ended in between: now it stops, unless
        // someone wound it back meanwhile.
        if (s.normalizedTime == s.publishedNormalized_) {
            s.stop();
            return;
        }
        s.ended_ = false;
    }
    s.syncWrittenTime();
    if (s.fadeRate_ > 0.0f) {
        // The comparison below relies on moveTowards landing exactly on the target. A clip that
        // reaches zero stops here, before its time moves; one that reaches full weight plays on.
        s.weight = math::moveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
        if (s.weight == s.fadeTarget_) {
            s.fadeRate_ = 0.0f;
            if (s.fadeTarget_ == 0.0f) {
                s.stop();
                return;
            }
        }
    }
    s.time += dt * s.speed;
    // With length 1, time 0.95 and a step of 0.1, the time becomes 1.05, is clamped to 1 and the
    // state is marked as ended but stays enabled. Played backwards, it ends at 0 in the same way.
    if (s.wrapMode == WrapMode::Once && (s.time >= s.length || s.time < 0.0f)) {
        // Shows its end pose and reads as ended until the next sample, which stops and rewinds
        // it: a frame that carries it past its end must not hide the end from its watchers.
        s.time = std::clamp(s.time, 0.0f, s.length);
        s.ended_ = true;
    }
    s.publishTime();
}

// Overwrites the pose without regard to weight, so it suits only a lone state at full weight.
// Channels without keys keep the part's present values.
void Animation::applyDirect(AnimationState& s) {
    if (!s.bound_) bind(s);
    const float t = s.clipTime();
    for (auto& b : s.bindings_) {
        SceneObject* part = b.part.get();
        if (!part) continue;
        Transform& tr = part->transform();
        const ClipTrack& k = *b.track;
        if (!k.position.empty()) tr.setLocalPosition(ClipTrack::sample(k.position, t));
        if (!k.rotation.empty()) tr.setLocalRotation(ClipTrack::sample(k.rotation, k.rotationTurns, t));
        if (!k.scale.empty()) tr.setLocalScale(ClipTrack::sample(k.scale, t));
    }
}

// Adds each sampled value times the state's weight to the part's slot. Every channel has its own
// weight sum, because one clip may key only rotation where another also keys position.
void Animation::accumulate(AnimationState& s) {
    if (!s.bound_) bind(s);
    const float t = s.clipTime();
    const float w = s.weight;
    for (auto& b : s.bindings_) {
        SceneObject* part = b.part.get();
        if (!part) continue;
        Slot& slot = slots_[b.slot];
        slot.transform = &part->transform();
        const ClipTrack& k = *b.track;
        if (!k.position.empty()) {
            slot.position += ClipTrack::sample(k.position, t) * w;
            slot.positionWeight += w;
        }
        if (!k.rotation.empty()) {
            const Quat q = ClipTrack::sample(k.rotation, k.rotationTurns, t);
            glm::vec4 v(q.x, q.y, q.z, q.w);
            // q and -q are the same turn: add them on the same side.
            if (slot.rotationWeight > 0.0f && glm::dot(v, slot.rotation) < 0.0f) v = -v;
            slot.rotation += v * w;
            slot.rotationWeight += w;
        }
        if (!k.scale.empty()) {
            slot.scale += ClipTrack::sample(k.scale, t) * w;
            slot.scaleWeight += w;
        }
    }
}

void Animation::applySlots() {
    // Weights below 1 in all blend with the pose the part has now.
    for (Slot& slot : slots_) {
        if (!slot.transform) continue;
        Transform& tr = *slot.transform;
        if (slot.positionWeight > 0.0f) {
            // Dividing by the sum gives the weighted mean: x = 0 at weight 0.25 and x = 4 at 0.75
            // give 3. A lone x = 4 at weight 0.5 gives 4 again, and the mix then moves the part
            // half the way there.
            const Vec3 p = slot.position / slot.positionWeight;
            tr.setLocalPosition(glm::mix(tr.localPosition(), p, std::min(slot.positionWeight, 1.0f)));
        }
        // Turns can cancel out to a zero vector, which cannot be normalised; the part then keeps
        // its rotation.
        if (slot.rotationWeight > 0.0f && glm::dot(slot.rotation, slot.rotation) > 0.0f) {
            const glm::vec4 v = glm::normalize(slot.rotation);
            // Quat takes w first, while the gathered vector holds it last.
            const Quat q(v.w, v.x, v.y, v.z);
            tr.setLocalRotation(glm::slerp(tr.localRotation(), q, std::min(slot.rotationWeight, 1.0f)));
        }
        if (slot.scaleWeight > 0.0f) {
            const Vec3 sc = slot.scale / slot.scaleWeight;
            tr.setLocalScale(glm::mix(tr.localScale(), sc, std::min(slot.scaleWeight, 1.0f)));
        }
        // Clears the sums for the next frame and drops the transform pointer, so a part that no
        // clip moves then is skipped and a destroyed one is not touched.
        slot = Slot{};
    }
}

void Animation::sample(float dt) {
    buildStates();
    int contributing = 0;
    AnimationState* single = nullptr;
    for (auto& s : states_) {
        if (!s->enabled) continue;
        advance(*s, dt);
        // Checked again because advance() may just have stopped the state. One that has only
        // reached its end still counts and shows its end pose.
        if (s->enabled && s->weight > 0.0f) {
            ++contributing;
            single = s.get();
        }
    }
    // Advancing comes first for all states, since the choice depends on how many are left. A lone
    // clip still fading in takes the slot path, to blend with the present pose; with none left,
    // the parts stay as they are.
    if (contributing == 1 && single->weight >= 1.0f) {
        applyDirect(*single);
    } else if (contributing > 0) {
        for (auto& s : states_)
            if (s->enabled && s->weight > 0.0f) accumulate(*s);
        applySlots();
    }
}

/*
 * Turns queued key events into held, pressed and released flags for one frame, and packs those
 * flags into bit masks and back.
 */
#include "input/KeyTracker.h"

void KeyTracker::buildFrame() {
    pressed_.fill(false);
    released_.fill(false);
    std::array<bool, kCount> deferred{};
    std::vector<std::pair<Key, bool>> later;
    for (const auto& [k, down] : pending_) {
        const std::size_t i = index(k);
        if (i >= kCount) continue;
        // A key shows one change a frame. A down and an up in the same batch give a press now and
        // the release next frame; once one event of a key waits, its later ones wait too, which
        // keeps their order.
        if (deferred[i] || (down && released_[i]) || (!down && pressed_[i])) {
            deferred[i] = true;
            later.emplace_back(k, down);
            continue;
        }
        if (down && !held_[i]) {
            held_[i] = true;
            pressed_[i] = true;
        } else if (!down && held_[i]) {
            held_[i] = false;
            released_[i] = true;
        }
    }
    pending_ = std::move(later);
}

void KeyTracker::releaseAll() {
    // Queued rather than cleared at once, so the next frame built from the queue reports the
    // releases.
    for (std::size_t i = 0; i < kCount; ++i)
        if (held_[i]) pending_.emplace_back(static_cast<Key>(i), false);
}

void KeyTracker::clear() {
    held_.fill(false);
    pressed_.fill(false);
    released_.fill(false);
    pending_.clear();
}

KeyTracker::Frame KeyTracker::frame() const {
    Frame f;
    for (std::size_t i = 0; i < kCount; ++i) {
        // Bit i belongs to the Key of value i: D alone held gives 2.
        f.held |= static_cast<uint32_t>(held_[i]) << i;
        f.pressed |= static_cast<uint32_t>(pressed_[i]) << i;
        f.released |= static_cast<uint32_t>(released_[i]) << i;
    }
    return f;
}

void KeyTracker::setFrame(const Frame& f) {
    for (std::size_t i = 0; i < kCount; ++i) {
        held_[i] = (f.held >> i) & 1u;
        pressed_[i] = (f.pressed >> i) & 1u;
        released_[i] = (f.released >> i) & 1u;
    }
    pending_.clear();
}

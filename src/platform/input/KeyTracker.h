#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "input/Key.h"

// Keys held, pressed and released this frame, folded from key events per frame the same way
// as touches: a key pressed and released within one frame still reads as held for that frame
// and released in the next.
class KeyTracker {
public:
    void push(Key k, bool down) { pending_.emplace_back(k, down); }
    void buildFrame();
    bool held(Key k) const { return held_[index(k)]; }
    bool pressed(Key k) const { return pressed_[index(k)]; }
    bool released(Key k) const { return released_[index(k)]; }
    // Lets go of every held key at the next frame (the window lost focus).
    void releaseAll();
    void clear();

    // The frame's keys as bit masks (bit i: Key i), for a recording; setFrame puts a recorded
    // frame in place of what arrived.
    struct Frame {
        uint32_t held = 0, pressed = 0, released = 0;
        bool operator==(const Frame&) const = default;
    };
    Frame frame() const;
    void setFrame(const Frame& f);

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kCount> held_{};
    std::array<bool, kCount> pressed_{};
    std::array<bool, kCount> released_{};
    std::vector<std::pair<Key, bool>> pending_;
};

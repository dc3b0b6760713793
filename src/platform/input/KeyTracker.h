#pragma once
#include <array>
#include <cstddef>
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

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kCount = static_cast<std::size_t>(Key::Count);
    std::array<bool, kCount> held_{};
    std::array<bool, kCount> pressed_{};
    std::array<bool, kCount> released_{};
    std::vector<std::pair<Key, bool>> pending_;
};

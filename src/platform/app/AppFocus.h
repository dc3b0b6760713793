#pragma once
#include <cstdint>

// Counts the times the app lost the player's attention: the window lost the keyboard focus or
// the system sent the app to the background. Game code compares the count with the one it saw
// last, so a loss between two of its frames is never missed and nobody has to clear a flag.
class AppFocus {
public:
    static uint64_t lostCount() { return lost_; }
    // Called by the input system for SDL's focus-lost and background events (tests call it too).
    static void notifyLost() {
        if (!replaying_) ++lost_;
    }
    // While a replay plays, the player's own window changes pause nothing: the losses the
    // recorded run had come from its file through replayLost.
    static void setReplaying(bool on) { replaying_ = on; }
    static void replayLost() { ++lost_; }

private:
    static inline uint64_t lost_ = 0;
    static inline bool replaying_ = false;
};

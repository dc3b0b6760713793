#pragma once
#include <vector>

#include "input/Touch.h"

// Folds the finger events that arrived since the last frame into one record per finger:
// - a finger that went down shows Began for one frame, where it went down;
// - moves in one frame add up to one Moved record; a finger that ends the frame where it
//   started it is Stationary;
// - Ended and Canceled show for one frame, then the record is gone;
// - each step of a touch gets a frame of its own: the events that would fold two steps into
//   one record (a move or an up right after the down, an up right after a move, a new down
//   right after the up) wait for the next frame. However the
//   events of a quick swipe fall over the frames, the touch reads Began where it landed,
//   Moved where it went and Ended, and no press is lost however short.
// Records keep the order in which their fingers went down.
class TouchTracker {
public:
    void push(const TouchEvent& e) { pending_.push_back(e); }
    void buildFrame();
    const std::vector<Touch>& touches() const { return touches_; }
    // A record or a waiting event still uses this finger id.
    bool idInUse(int fingerId) const;
    void clear();
    // Puts a recorded frame's records in place of what arrived (a replay).
    void setFrame(const std::vector<Touch>& records) {
        touches_ = records;
        pending_.clear();
    }

private:
    Touch* find(int fingerId);

    std::vector<Touch> touches_;
    std::vector<TouchEvent> pending_;
};

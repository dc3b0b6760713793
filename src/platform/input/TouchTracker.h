#pragma once
#include <vector>

#include "input/Touch.h"

// Folds the finger events that arrived since the last frame into one record per finger:
// - a finger that went down shows Began for one frame, at its latest position (a move in the
//   same frame keeps it Began);
// - moves in one frame add up to one Moved record; a finger that ends the frame where it
//   started it is Stationary;
// - Ended and Canceled show for one frame, then the record is gone;
// - a finger never begins and ends in the same frame: the events that would need a second
//   record for it (an up right after its down, a new down right after its up) wait for the
//   next frame, so no press is lost however short.
// Records keep the order in which their fingers went down.
class TouchTracker {
public:
    void push(const TouchEvent& e) { pending_.push_back(e); }
    void buildFrame();
    const std::vector<Touch>& touches() const { return touches_; }
    // A record or a waiting event still uses this finger id.
    bool idInUse(int fingerId) const;
    void clear();

private:
    Touch* find(int fingerId);

    std::vector<Touch> touches_;
    std::vector<TouchEvent> pending_;
};

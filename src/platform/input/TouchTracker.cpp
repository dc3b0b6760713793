#include "input/TouchTracker.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

Touch* TouchTracker::find(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool TouchTracker::idInUse(int fingerId) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; }) ||
           std::any_of(pending_.begin(), pending_.end(), [&](const TouchEvent& e) { return e.fingerId == fingerId; });
}

void TouchTracker::clear() {
    touches_.clear();
    pending_.clear();
}

void TouchTracker::buildFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    std::unordered_map<int, Vec2> startPos;
    for (auto& t : touches_) {
        startPos[t.fingerId] = t.position;
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0.0f);
    }

    struct FingerFrame {
        bool began = false;
        bool moved = false;
        bool closed = false;
    };
    std::unordered_map<int, FingerFrame> frame;
    std::unordered_set<int> deferred;
    std::vector<TouchEvent> later;
    auto defer = [&](const TouchEvent& e) {
        deferred.insert(e.fingerId);
        later.push_back(e);
    };

    for (const TouchEvent& e : pending_) {
        if (deferred.count(e.fingerId)) {
            later.push_back(e);
            continue;
        }
        FingerFrame& st = frame[e.fingerId];
        Touch* t = find(e.fingerId);
        switch (e.kind) {
        case TouchEvent::Kind::Down:
            if (st.closed) {
                defer(e);
            } else if (t) {
                // The old touch never reported its end: close it now, begin afresh next frame.
                t->phase = TouchPhase::Canceled;
                st.closed = true;
                defer(e);
            } else {
                touches_.push_back({e.fingerId, e.position, Vec2(0.0f), TouchPhase::Began});
                st.began = true;
            }
            break;
        case TouchEvent::Kind::Move:
            // A move right after the down waits, so the touch begins where the finger landed.
            if (st.closed || st.began) defer(e);
            else if (t) {
                t->position = e.position;
                st.moved = true;
            }
            break;
        case TouchEvent::Kind::Up:
        case TouchEvent::Kind::Cancel:
            if (!t) break;  // an end for a finger we never saw go down
            if (st.closed || st.began) {
                defer(e);
                break;
            }
            if (e.kind == TouchEvent::Kind::Up && st.moved) {
                // The finger moved before it lifted: the movement shows this frame as Moved,
                // the lift in the next, as a slower finger's would.
                defer(e);
                break;
            }
            if (e.kind == TouchEvent::Kind::Up) t->position = e.position;
            t->phase = e.kind == TouchEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            st.closed = true;
            break;
        }
    }

    for (auto& t : touches_) {
        if (t.phase == TouchPhase::Began) continue;
        t.deltaPosition = t.position - startPos[t.fingerId];
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0.0f)) t.phase = TouchPhase::Moved;
    }
    pending_ = std::move(later);
}

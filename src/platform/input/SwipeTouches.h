#pragma once
#include "input/Input.h"
#include "input/Touch.h"

// The frame's touches read as one swipe at a time: a finger coming down is where the swipe
// starts, a finger lifting ends it and lets the next one count. What a moving finger means is
// the caller's; a stationary or cancelled touch changes nothing.
template <class OnMoved>
void readSwipeTouches(Touch& initialTouch, bool& hasSwiped, OnMoved onMoved) {
    for (const Touch& touch : Input::touches()) {
        switch (touch.phase) {
            case TouchPhase::Began:
                initialTouch = touch;
                break;
            case TouchPhase::Moved:
                onMoved(touch);
                break;
            case TouchPhase::Ended:
                initialTouch = Touch{};
                hasSwiped = false;
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }
}

#pragma once
#include <functional>
#include <vector>

#include "input/Key.h"
#include "input/KeyTracker.h"
#include "input/Touch.h"
#include "input/TouchTracker.h"
#include "scene/Math.h"

// This frame's touches and keys, read by game code and by the canvas's hit tests. The input
// system fills them at the start of every frame from SDL's events and from InputInjector.
class Input {
public:
    static constexpr Vec2 kDefaultScreenSize{540.0f, 960.0f};

    static int touchCount() { return static_cast<int>(touches_.touches().size()); }
    // Throws std::out_of_range for an index outside [0, touchCount()).
    static const Touch& getTouch(int i);
    static const std::vector<Touch>& touches() { return touches_.touches(); }
    // Held down in this frame.
    static bool getKey(Key k) { return keys_.held(k); }
    // Pressed / released in this frame.
    static bool getKeyDown(Key k) { return keys_.pressed(k); }
    static bool getKeyUp(Key k) { return keys_.released(k); }

    // A mouse moved or clicked since the last frame (a drag's touches come as well).
    static bool pointerMoved() { return pointerMoved_; }
    static void notePointer() { pointerPending_ = true; }

    // The window's size in pixels (540 x 960 without a window).
    static Vec2 screenSize() { return screenSize_; }
    static void setScreenSize(Vec2 size);

    // Fed by the input system and InputInjector; become the next frame's records.
    static void pushTouch(const TouchEvent& e) { touches_.push(e); }
    static void pushKey(Key k, bool down) { keys_.push(k, down); }
    static bool touchIdInUse(int fingerId) { return touches_.idInUse(fingerId); }
    static void releaseAllKeys() { keys_.releaseAll(); }
    // Folds what arrived since the last frame into this frame's records.
    static void buildFrame();
    // Back to program start: no touches, no keys, default screen size.
    static void reset();

    // A replay's source of frames: while set, buildFrame drops what arrived from the devices and
    // the injector and calls it, and it puts the recorded frame in place with setFrame.
    static void setFrameSource(std::function<void()> source) { frameSource_ = std::move(source); }
    static bool replaying() { return static_cast<bool>(frameSource_); }
    static void setFrame(const std::vector<Touch>& touches, const KeyTracker::Frame& keys) {
        touches_.setFrame(touches);
        keys_.setFrame(keys);
    }
    static KeyTracker::Frame keyFrame() { return keys_.frame(); }

private:
    static inline TouchTracker touches_;
    static inline KeyTracker keys_;
    static inline Vec2 screenSize_ = kDefaultScreenSize;
    static inline std::function<void()> frameSource_;
    static inline bool pointerMoved_ = false;
    static inline bool pointerPending_ = false;
};

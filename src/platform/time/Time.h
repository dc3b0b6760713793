#pragma once
#include <cstdint>

// The frame loop's clock. Frame time is the duration of the current frame in seconds (clamped
// to kMaxFrameTime) times the time scale; the smoothed frame time is a running average of
// recent frame times.
class Time {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;
    static constexpr float kPhysicsStep = 0.02f;

    static float deltaTime() { return deltaTime_; }
    static float smoothDeltaTime() { return smoothDeltaTime_; }
    static float fixedDeltaTime() { return kPhysicsStep; }
    static int64_t frameCount() { return frameCount_; }
    // Simulated seconds since the engine started (sum of frame times).
    static double time() { return time_; }
    // Seconds of wall clock since start, whatever the frame time says.
    static double realtimeSinceStartup();
    // How fast the world goes against the frame's own length, 0 to 1 (1 unless slowed: a scene
    // that slows everything down, physics and timed routines with it, sets it and puts it back).
    // Takes effect from the next frame.
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale);
    // This frame's length before the scale (clamped like the frame time).
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }

    // Called by the frame loop.
    static void beginFrame(float rawDelta);
    static void reset();
    // Sets the clock to a saved reading (a replay starts where its recorded run started).
    static void restore(double time, int64_t frameCount, float smoothDeltaTime);

private:
    static inline float deltaTime_ = 0.0f;
    static inline float unscaledDeltaTime_ = 0.0f;
    static inline float timeScale_ = 1.0f;
    static inline float smoothDeltaTime_ = 0.0f;
    static inline int64_t frameCount_ = 0;
    static inline double time_ = 0.0;
};

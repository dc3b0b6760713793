#pragma once
#include <cstdint>

// The frame loop's clock. Frame time is the duration of the current frame in seconds (clamped
// to kMaxFrameTime); the smoothed frame time is a running average of recent frame times.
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

    // Called by the frame loop.
    static void beginFrame(float rawDelta);
    static void reset();
    // Sets the clock to a saved reading (a replay starts where its recorded run started).
    static void restore(double time, int64_t frameCount, float smoothDeltaTime);

private:
    static inline float deltaTime_ = 0.0f;
    static inline float smoothDeltaTime_ = 0.0f;
    static inline int64_t frameCount_ = 0;
    static inline double time_ = 0.0;
};

#pragma once

// The single point through which all sound is heard: a global pause and a master volume.
class AudioListener {
public:
    static bool pause() { return pause_; }
    // Pauses (or resumes) every sound; sources started while paused wait for the resume.
    static void setPause(bool paused);
    static float volume() { return volume_; }
    // Master volume, clamped to 0..1; every source plays at its own volume times this.
    static void setVolume(float volume);
    // Program-start values (tests).
    static void reset();

private:
    static inline bool pause_ = false;
    static inline float volume_ = 1.0f;
};

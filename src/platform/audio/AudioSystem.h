#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/EngineSystem.h"

struct AppOptions;

// The sound device and the SDL_mixer channels that sources play on. Without a device (CI,
// --headless) the mixer runs on SDL's dummy driver; when even that fails, the game goes on
// silent. One runs at a time.
class AudioSystem : public EngineSystem {
public:
    static constexpr int kInitialChannels = 32;

    explicit AudioSystem(const AppOptions& options);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem* current() { return current_; }
    // A mixer is open to play on.
    static bool mixerOpen() { return current_ && current_->open_; }
    // Grows each time a mixer opens; sounds decoded for an older one decode again.
    static uint64_t mixerGeneration() { return generation_; }
    // The SDL audio driver in use ("dummy" when silent), empty with no mixer.
    const std::string& driver() const { return driver_; }

    // A mixer channel of its own for a source; -1 with no mixer. More are made when all are taken.
    int acquireChannel();
    void releaseChannel(int channel);
    int channelCount() const { return channelCount_; }

    // The process ends once this system is gone: its sound is stopped then, but the device is
    // left for the process's end to close. SDL's audio thread leaves only after its next wake-up
    // (a buffer's length, 23 to 46 ms), and closing the device waits for it, which made every
    // exit wait for it too.
    void processEnding() override { leaveToProcessEnd_ = true; }

    // Puts the listener's pause and master volume on every channel in use.
    void applyListener();

    // Follows volume changes of playing sources and frees the channels of finished one-shots.
    void endFrame() override;

private:
    bool tryOpen(std::string& error);

    bool open_ = false;
    std::string driver_;
    int channelCount_ = 0;
    std::vector<int> free_;
    bool leaveToProcessEnd_ = false;

    static inline AudioSystem* current_ = nullptr;
    static inline uint64_t generation_ = 0;
};

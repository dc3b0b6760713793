#include "audio/AudioSystem.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fmt/format.h>

#include "app/AppOptions.h"
#include "audio/AudioSource.h"
#include "log/Log.h"

namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
}  // namespace

AudioSystem::AudioSystem(const AppOptions& options) {
    if (current_) throw std::logic_error("only one AudioSystem may run at a time");
    current_ = this;
    // No device to hear in a headless run: mix for real, into the dummy driver.
    if (const char* asked = std::getenv("SDL_AUDIODRIVER"); options.headless && (!asked || !*asked))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    if (!tryOpen(error)) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        if (!asked || std::string(asked) != "dummy") {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string dummyError;
            if (tryOpen(dummyError)) Log::line(fmt::format("No sound device ({}); sound plays silently", error));
            else error = dummyError;
        }
    }
    if (!open_) Log::line(fmt::format("Sound is off: {}", error));
}

AudioSystem::~AudioSystem() {
    if (open_) {
        // Silent from here: nothing plays, so the mixer reads none of the sounds freed after this.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (!leaveToProcessEnd_) {
            Mix_CloseAudio();
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    current_ = nullptr;
}

bool AudioSystem::tryOpen(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // SDL_mixer marks a paused channel with the SDL clock's reading and reads 0 as "not
    // paused", so a pause in the clock's first millisecond is lost: a channel paused right after
    // the mixer opens (a run scene starting paused, a test) would play on. SDL's clock starts
    // with its first subsystem, often this one; let it pass 0 before anything can pause.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    open_ = true;
    ++generation_;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    channelCount_ = Mix_AllocateChannels(kInitialChannels);
    free_.clear();
    for (int ch = channelCount_ - 1; ch >= 0; --ch) free_.push_back(ch);
    return true;
}

int AudioSystem::acquireChannel() {
    if (!open_) return -1;
    if (free_.empty()) {
        const int grown = Mix_AllocateChannels(channelCount_ * 2);
        for (int ch = grown - 1; ch >= channelCount_; --ch) free_.push_back(ch);
        channelCount_ = grown;
        if (free_.empty()) return -1;
    }
    const int ch = free_.back();
    free_.pop_back();
    return ch;
}

void AudioSystem::releaseChannel(int channel) {
    if (!open_ || channel < 0 || channel >= channelCount_) return;
    Mix_HaltChannel(channel);
    Mix_Resume(channel);
    free_.push_back(channel);
}

void AudioSystem::applyListener() {
    for (AudioSource* s : AudioSource::activeSources()) s->applyListener();
}

void AudioSystem::endFrame() {
    for (AudioSource* s : AudioSource::activeSources()) s->refresh();
}

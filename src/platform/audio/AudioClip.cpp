#include "audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL2/SDL_mixer.h>
#include <fmt/format.h>

#include "audio/AudioSystem.h"
#include "log/Log.h"
#include "scene/ContentFile.h"

namespace {

bool isWav(const std::vector<uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}
bool isOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

}  // namespace

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

std::shared_ptr<AudioClip> AudioClip::loadAsset(const std::filesystem::path& file, std::string& error) {
    std::string text, why;
    if (ContentFile::read(file, text, why) != ContentFile::Read::ok) {
        error = file.string() + ": cannot read the sound (" + why + ")";
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    auto clip = fromBytes(std::move(bytes), file.stem().string(), error);
    if (!clip) error = file.string() + ": " + error;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error) {
    if (!isWav(bytes) && !isOgg(bytes)) {
        error = "not a WAV or OGG sound";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->streams_ = isWav(bytes) && bytes.size() >= kStreamBytes;
    clip->bytes_ = std::move(bytes);
    // With a mixer open a damaged file shows now, while the scene loads; a streamed sound is
    // decoded whole only if it has to be played while the stream is taken.
    if (AudioSystem::mixerOpen() && !(clip->streams_ ? clip->openStream(error) : clip->decode(error))) return nullptr;
    return clip;
}

bool AudioClip::decode(std::string& error) {
    if (chunk_) {
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    mixerGeneration_ = AudioSystem::mixerGeneration();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    chunk_ = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk_) {
        error = std::string("the sound does not decode: ") + Mix_GetError();
        return false;
    }
    // The mixer converts into room for its converter's worst case (16 times the file's samples
    // for our 22 kHz mono sounds), most of it unused once the samples are at the device's
    // format: keep only the converted samples.
    if (chunk_->allocated && chunk_->alen > 0) {
        if (void* tight = SDL_realloc(chunk_->abuf, chunk_->alen)) chunk_->abuf = static_cast<Uint8*>(tight);
    }
    return true;
}

bool AudioClip::openStream(std::string& error) {
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    musicGeneration_ = AudioSystem::mixerGeneration();
    // The stream reads the kept bytes, which live as long as the clip (and so the stream).
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    music_ = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music_) {
        error = std::string("the sound does not decode: ") + Mix_GetError();
        return false;
    }
    return true;
}

_Mix_Music* AudioClip::music() {
    if (!streams_ || !AudioSystem::mixerOpen()) return nullptr;
    if (music_ && musicGeneration_ == AudioSystem::mixerGeneration()) return music_;
    if (streamFailed_) return nullptr;
    std::string error;
    if (!openStream(error)) {
        streamFailed_ = true;
        Log::line(fmt::format("Sound '{}': {}", name, error));
        return nullptr;
    }
    return music_;
}

Mix_Chunk* AudioClip::chunk() {
    if (!AudioSystem::mixerOpen()) return nullptr;
    if (chunk_ && mixerGeneration_ == AudioSystem::mixerGeneration()) return chunk_;
    if (decodeFailed_) return nullptr;
    std::string error;
    if (!decode(error)) {
        decodeFailed_ = true;
        Log::line(fmt::format("Sound '{}': {}", name, error));
        return nullptr;
    }
    return chunk_;
}

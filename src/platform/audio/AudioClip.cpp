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
    clip->bytes_ = std::move(bytes);
    // With a mixer open a damaged file shows now, while the scene loads.
    if (AudioSystem::mixerOpen() && !clip->decode(error)) return nullptr;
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

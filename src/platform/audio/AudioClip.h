#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

// A sound under content/sounds, WAV or OGG. The file's bytes are kept so the sound can be
// decoded for whichever mixer is open; with no sound device it simply has nothing to play.
class AudioClip {
public:
    std::string name;  // the file name without its extension

    AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

    static std::shared_ptr<AudioClip> loadAsset(const std::filesystem::path& file, std::string& error);
    // From the bytes of a WAV or OGG file.
    static std::shared_ptr<AudioClip> fromBytes(std::vector<uint8_t> bytes, std::string name, std::string& error);

    // The samples decoded for the open mixer; null with no mixer or when they do not decode
    // (said once in the log).
    Mix_Chunk* chunk();

private:
    bool decode(std::string& error);

    std::vector<uint8_t> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    uint64_t mixerGeneration_ = 0;  // the mixer `chunk_` was decoded for
    bool decodeFailed_ = false;
};

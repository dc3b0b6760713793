#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

// A sound under content/sounds, WAV or OGG. The file's bytes are kept so the sound can be
// decoded for whichever mixer is open; with no sound device it simply has nothing to play.
// A long WAV (the run's music) can also be played as a stream read from those bytes as it
// plays, rather than decoded whole at the device's format (four times the file here).
class AudioClip {
public:
    // WAV files from this size on stream (about six seconds of 22 kHz mono).
    static constexpr size_t kStreamBytes = 256 * 1024;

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
    // Long enough to be played as a stream when the mixer's one stream is free.
    bool streams() const { return streams_; }
    // The stream for the open mixer; null with no mixer, for a sound that does not stream, or
    // when it does not open (said once in the log).
    _Mix_Music* music();

private:
    bool decode(std::string& error);
    bool openStream(std::string& error);

    std::vector<uint8_t> bytes_;
    bool streams_ = false;
    Mix_Chunk* chunk_ = nullptr;
    uint64_t mixerGeneration_ = 0;  // the mixer `chunk_` was decoded for
    bool decodeFailed_ = false;
    _Mix_Music* music_ = nullptr;
    uint64_t musicGeneration_ = 0;  // the mixer `music_` was opened for
    bool streamFailed_ = false;
};

#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "input/KeyTracker.h"
#include "input/Touch.h"

// One run as a small binary file (.bdr): what started it and, frame by frame, what the game read
// from the player, so that playing the same frames again gives the same run.
//
// Layout, little-endian: "BDRP", the format version (u16), the length of the body (u32), the
// body, then the SHA-256 of everything before it. The body: the header, the frames, the result.
// A frame starts with one byte of flags saying what follows: its frame time (only when it differs
// from the frame before, as the float's exact bits), its touches (finger, phase, position and
// movement, exact bits), its keys (held, pressed and released masks, only when they change), a
// lost window focus, a gamepad block (reserved: a length and its bytes, skipped by this version)
// and the checksum of the run's state taken after it (once a simulated second).
struct ReplayFrame {
    float dt = 0.0f;
    std::vector<Touch> touches;
    KeyTracker::Frame keys;
    bool focusLost = false;
    std::vector<uint8_t> gamepad;  // reserved for the gamepad's state; empty in this version
    std::optional<uint32_t> checksum;
};

// What the run read from the saved state and the window that changes how it plays.
struct ReplaySettings {
    int32_t magnet = 0, carpet = 0, boots = 0, doubleCoins = 0;  // upgrade levels
    int32_t costume = 0, cap = 0, sword = 0;                     // what the hero wears
    int32_t purse = 0;                                           // "acoin" when the run began
    float screenWidth = 540.0f, screenHeight = 960.0f;           // touches are in these pixels
    int32_t resumeCountdown = 1;  // a resume counted 3-2-1 (it decides when the run moved again)
};

struct ReplayHeader {
    uint16_t format = 0;
    std::string gameVersion;
    std::array<uint8_t, 32> contentHash{};
    uint64_t seed = 0;
    uint32_t day = 0;  // a daily run's date as YYYYMMDD (UTC); 0 for a plain run
    ReplaySettings settings;
    // The clock and the physics phase when the run's scene came in.
    double startTime = 0.0;
    int64_t startFrame = 0;
    float smoothDt = 0.0f;
    double physicsPhase = 0.0;
};

struct ReplayResult {
    float distance = 0.0f;
    int32_t coins = 0;
    bool finished = false;  // the run reached its results (false: the game quit during it)
    double seconds = 0.0;   // simulated seconds of the recorded frames
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    ReplayResult result;
};

// A run's frames in the file's own form, added one at a time: a recording in progress keeps a
// byte or a few a frame instead of a record each.
class ReplayFrameWriter {
public:
    void add(const ReplayFrame& f);
    uint32_t count() const { return count_; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    uint32_t count_ = 0;
    uint32_t lastDt_ = 0;
    KeyTracker::Frame lastKeys_;
};

class ReplayFile {
public:
    // 3: the street draws from its own stream, seeded from the run's seed, and plain runs' seeds
    // come from a stream of their own; an earlier format's seed lays another street now.
    static constexpr uint16_t kFormat = 3;

    static std::vector<uint8_t> encode(const Replay& replay);
    static std::vector<uint8_t> encode(const ReplayHeader& header, const ReplayFrameWriter& frames,
                                       const ReplayResult& result);
    // False with a sentence saying what is wrong: not a replay, another format version, cut
    // short, damaged. The content hash is the caller's to compare (checkContent).
    // `withFrames` false checks and reads everything but keeps no frame (out.frames stays empty).
    static bool decode(const std::vector<uint8_t>& bytes, Replay& out, std::string& error, bool withFrames = true);
    // False with a sentence when the replay was recorded with other game content.
    static bool checkContent(const ReplayHeader& header, std::string& error);

    // Read and write whole files. A write goes to a side file first and is renamed over the old
    // one, so a crash never leaves half a replay.
    static bool read(const std::filesystem::path& file, Replay& out, std::string& error, bool withFrames = true);
    static bool write(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error);

    // The game's version, and the SHA-256 of the content that shapes play (the scenes, the
    // templates, the clips, the physics layers and the build list), worked out once.
    static const std::string& gameVersion();
    static const std::array<uint8_t, 32>& contentHash();
    static std::string hex(const std::array<uint8_t, 32>& hash, size_t digits = 64);
    // A checksum of what a run's state shows: the hero's position, the distance, the speed and
    // the coins.
    static uint32_t stateChecksum(float x, float y, float z, float distance, float speed, int32_t coins);
};

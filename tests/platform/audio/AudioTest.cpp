#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "audio/AudioClip.h"
#include "audio/AudioListener.h"
#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "scene/Assets.h"

namespace {

// A 16-bit WAV file of a sine tone (mono unless `channels` says otherwise).
std::string makeWav(float seconds, float hz = 440.0f, uint32_t rate = 22050, uint16_t channels = 1) {
    const uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    const uint32_t samples = frames * channels;
    std::string out;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    out += "RIFF";
    u32(36 + samples * 2);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(channels);
    u32(rate);
    u32(rate * 2 * channels);
    u16(static_cast<uint16_t>(2 * channels));
    u16(16);
    out += "data";
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(6.2831853f * hz * (i / channels) / rate))));
    return out;
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

AppOptions headless() {
    AppOptions o;
    o.headless = true;
    return o;
}

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerAudioTypes();
        AudioListener::reset();
        content_.write("sounds/beep.wav", makeWav(0.05f));
        content_.write("sounds/hum.wav", makeWav(0.2f, 220.0f));
        // Long enough in bytes to stream, short enough in time to hear out in a test.
        content_.write("sounds/tune.wav", makeWav(1.5f, 330.0f, 48000, 2));
        content_.write("scenes/sounds.json", readFile(fixturesDir() / "audio/scenes/sounds.json"));
        useContentDir(content_.path());
    }
    void TearDown() override {
        AudioListener::reset();
        EngineFixture::TearDown();
    }
    void loadSounds() {
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("sounds", error)) << error;
    }
    AudioSource& source(const char* name) { return *engine().find(name)->getComponent<AudioSource>(); }
    static int channelVolume(int ch) { return Mix_Volume(ch, -1); }

    TempDir content_;
};

class AudioMixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        installAudio(engine(), headless());
        ASSERT_TRUE(AudioSystem::mixerOpen()) << "the dummy driver should always open";
        loadSounds();
    }
};

}  // namespace

TEST_F(AudioMixerTest, SceneSourcesPlayOnTheirOwnChannels) {
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); !d || !*d || std::string(d) == "dummy") {
        EXPECT_EQ(AudioSystem::current()->driver(), "dummy");  // headless runs mix into the dummy driver
    }
    AudioSource& music = source("Music");
    AudioSource& coins = source("Coins");
    EXPECT_TRUE(music.isPlaying());  // playOnAwake
    EXPECT_TRUE(Mix_Playing(music.channel()));
    EXPECT_EQ(channelVolume(music.channel()), std::lround(0.8 * MIX_MAX_VOLUME));
    EXPECT_FALSE(coins.isPlaying());
    EXPECT_NE(coins.channel(), music.channel());
    coins.play();
    EXPECT_TRUE(coins.isPlaying());
    coins.stop();
    EXPECT_FALSE(coins.isPlaying());

    // No clip: asked to play on awake and again, it stays quiet.
    AudioSource& empty = source("Empty");
    empty.play();
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioMixerTest, DisabledSourceIsSilent) {
    LogCapture log;
    AudioSource& off = source("Off");
    EXPECT_EQ(off.channel(), -1);
    EXPECT_FALSE(off.isPlaying());
    off.play();
    off.play();
    EXPECT_FALSE(off.isPlaying());
    EXPECT_EQ(log.count("disabled and cannot play"), 1);

    AudioSource& music = source("Music");
    const int ch = music.channel();
    music.setEnabled(false);
    EXPECT_FALSE(Mix_Playing(ch));
    EXPECT_FALSE(music.isPlaying());
    music.setEnabled(true);  // plays on enable again
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(AudioMixerTest, MasterVolumeScalesEverySource) {
    AudioSource& music = source("Music");
    AudioSource& coins = source("Coins");
    coins.play();
    coins.playOneShot(coins.clip, 0.5f);
    struct Case {
        float set;
        float master;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.0f, 0.0f}, Case{1.5f, 1.0f}, Case{-1.0f, 0.0f}, Case{NAN, 0.0f}, Case{0.25f, 0.25f}}) {
        AudioListener::setVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.master) << c.set;
        EXPECT_EQ(channelVolume(music.channel()), std::lround(0.8f * c.master * MIX_MAX_VOLUME)) << c.set;
        EXPECT_EQ(channelVolume(coins.channel()), std::lround(0.5f * c.master * MIX_MAX_VOLUME)) << c.set;
    }
    // A source's own volume change reaches its channel by the end of the frame.
    music.volume = 0.4f;
    engine().tick();
    EXPECT_EQ(channelVolume(music.channel()), std::lround(0.4f * 0.25f * MIX_MAX_VOLUME));
}

TEST_F(AudioMixerTest, ListenerPauseHoldsEverySound) {
    AudioSource& music = source("Music");
    AudioSource& coins = source("Coins");
    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(Mix_Paused(music.channel()));
    EXPECT_TRUE(music.isPlaying());  // held, not stopped
    coins.play();                    // started while paused: waits for the resume
    EXPECT_TRUE(Mix_Paused(coins.channel()));

    AudioListener::setPause(false);
    EXPECT_FALSE(Mix_Paused(music.channel()));
    EXPECT_FALSE(Mix_Paused(coins.channel()));

    // A source paused by itself stays paused through a listener pause and resume.
    music.pause();
    EXPECT_FALSE(music.isPlaying());
    AudioListener::setPause(true);
    AudioListener::setPause(false);
    EXPECT_TRUE(Mix_Paused(music.channel()));
    music.unPause();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(Mix_Paused(music.channel()));
}

// A pause at once after the mixer opens holds, even while SDL's clock has not yet moved off
// 0 (SDL_Quit makes the next start begin it again).
TEST_F(AudioTest, APauseAsSoonAsTheMixerOpensHolds) {
    SDL_Quit();
    installAudio(engine(), headless());
    ASSERT_TRUE(AudioSystem::mixerOpen());
    static std::vector<Uint8> silence(44100 * 4 / 5);  // 0.2 s of 16-bit stereo
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
    ASSERT_NE(chunk, nullptr);
    const int ch = AudioSystem::current()->acquireChannel();
    ASSERT_GE(Mix_PlayChannel(ch, chunk, -1), 0);
    Mix_Pause(ch);
    EXPECT_TRUE(Mix_Paused(ch));
    Mix_HaltChannel(ch);
    Mix_FreeChunk(chunk);
}

TEST_F(AudioMixerTest, ShortSoundEndsWhileALoopGoesOn) {
    AudioSource& coins = source("Coins");
    coins.play();
    const auto start = std::chrono::steady_clock::now();
    // The dummy driver consumes sound in real time: 50 ms of beep, 200 ms of looping hum.
    while (coins.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        engine().tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(coins.isPlaying());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(source("Music").isPlaying());
}

TEST_F(AudioMixerTest, OneShotsFreeTheirChannelsWhenDone) {
    AudioSource& coins = source("Coins");
    coins.playOneShot(coins.clip);
    coins.playOneShot(coins.clip);
    const auto start = std::chrono::steady_clock::now();
    // Channels in use: Music and Coins own one each, two one-shots ride on two more.
    auto busy = [] {
        int n = 0;
        for (int ch = 0; ch < AudioSystem::current()->channelCount(); ++ch) n += Mix_Playing(ch) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(busy(), 3);
    while (busy() > 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        engine().tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    engine().tick();
    EXPECT_EQ(busy(), 1);
    // Freed channels are handed out again rather than new ones made.
    const int count = AudioSystem::current()->channelCount();
    for (int i = 0; i < 10; ++i) coins.playOneShot(coins.clip);
    EXPECT_EQ(AudioSystem::current()->channelCount(), count);
}

TEST_F(AudioMixerTest, EverySourceGetsAChannelAndCopiesTheirOwn) {
    std::set<int> channels{source("Music").channel(), source("Coins").channel(), source("Empty").channel()};
    for (int i = 0; i < 2 * AudioSystem::kInitialChannels; ++i) {
        auto& s = engine().createObject("Extra" + std::to_string(i)).addComponent<AudioSource>();
        ASSERT_GE(s.channel(), 0);
        channels.insert(s.channel());
    }
    EXPECT_EQ(channels.size(), 3u + 2 * AudioSystem::kInitialChannels);

    SceneObject& copy = engine().instantiate(*engine().find("Music"));
    auto& c = *copy.getComponent<AudioSource>();
    EXPECT_EQ(c.volume, 0.8f);
    EXPECT_TRUE(c.loop);
    EXPECT_EQ(c.clip, source("Music").clip);
    EXPECT_GE(c.channel(), 0);
    EXPECT_EQ(channels.count(c.channel()), 0u);
    EXPECT_TRUE(c.isPlaying());
}

TEST_F(AudioMixerTest, DecodedSoundsKeepTheirSamplesAndNoSpareRoom) {
    // The mixer's converter works in room for its worst case, many times the sound; the clip
    // keeps the converted samples, byte for byte as the mixer made them, in room of their size.
    for (const char* file : {"sounds/beep.wav", "sounds/hum.wav"}) {
        std::string error;
        auto clip = Assets::get<AudioClip>(file, error);
        ASSERT_TRUE(clip) << error;
        Mix_Chunk* kept = clip->chunk();
        ASSERT_NE(kept, nullptr);
        const std::string bytes = readFile(content_.path() / file);
        Mix_Chunk* made = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        ASSERT_NE(made, nullptr) << Mix_GetError();
        ASSERT_EQ(kept->alen, made->alen) << file;
        EXPECT_EQ(std::memcmp(kept->abuf, made->abuf, made->alen), 0) << file;
        EXPECT_LT(malloc_usable_size(kept->abuf), kept->alen + 4096u) << file;
        Mix_FreeChunk(made);
    }
}

TEST_F(AudioMixerTest, StreamedSoundObeysVolumesPausesAndStopsAsAChannelDoes) {
    std::string error;
    auto tune = Assets::get<AudioClip>("sounds/tune.wav", error);
    ASSERT_TRUE(tune) << error;
    ASSERT_TRUE(tune->streams());
    EXPECT_FALSE(source("Music").clip->streams());
    auto longSource = [&](const char* name) -> AudioSource& {
        auto& s = engine().createObject(name).addComponent<AudioSource>();
        s.clip = tune;
        s.loop = true;
        s.volume = 0.6f;
        return s;
    };
    AudioSource& a = longSource("TuneA");
    a.play();
    EXPECT_TRUE(a.onStream());
    EXPECT_TRUE(a.isPlaying());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(Mix_Playing(a.channel()));
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.6f * MIX_MAX_VOLUME));

    AudioListener::setVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.3f * MIX_MAX_VOLUME));
    a.volume = 0.2f;
    engine().tick();
    EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(0.1f * MIX_MAX_VOLUME));

    AudioListener::setPause(true);
    EXPECT_TRUE(Mix_PausedMusic());
    EXPECT_TRUE(a.isPlaying());  // held, not stopped
    AudioListener::setPause(false);
    EXPECT_FALSE(Mix_PausedMusic());
    a.pause();
    EXPECT_FALSE(a.isPlaying());
    AudioListener::setPause(true);
    AudioListener::setPause(false);
    EXPECT_TRUE(Mix_PausedMusic());  // its own pause outlasts the listener's
    a.unPause();
    EXPECT_TRUE(a.isPlaying());
    EXPECT_FALSE(Mix_PausedMusic());

    // While the stream is taken a second long source plays decoded on its own channel.
    AudioSource& b = longSource("TuneB");
    b.play();
    EXPECT_FALSE(b.onStream());
    EXPECT_TRUE(Mix_Playing(b.channel()));
    EXPECT_TRUE(a.isPlaying());

    // Stopping or disabling the holder frees the stream for the next play.
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(Mix_PlayingMusic());
    a.play();
    EXPECT_TRUE(a.onStream());
    a.setEnabled(false);
    EXPECT_FALSE(Mix_PlayingMusic());
    b.play();
    EXPECT_TRUE(b.onStream());
    EXPECT_FALSE(Mix_Playing(b.channel()));
    EXPECT_TRUE(b.isPlaying());
}

TEST_F(AudioMixerTest, StreamedLoopGoesOnPastItsEndAndASingleTimeEnds) {
    std::string error;
    auto tune = Assets::get<AudioClip>("sounds/tune.wav", error);
    ASSERT_TRUE(tune) << error;
    for (const bool loop : {true, false}) {
        auto& s = engine().createObject(loop ? "Loop" : "Once").addComponent<AudioSource>();
        s.clip = tune;
        s.loop = loop;
        s.play();
        ASSERT_TRUE(s.onStream());
        // The dummy driver plays in real time: 1.5 s of tune, waited out with half a second over.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000)) {
            engine().tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(s.isPlaying(), loop) << (loop ? "loop" : "once");
        if (loop) { EXPECT_LT(Mix_GetMusicPosition(tune->music()), 1.0); }  // back near its start
        s.stop();
    }
}

TEST_F(AudioMixerTest, DamagedSoundsAreRefusedByName) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;  // whole literals, the zero bytes of the header included
        const char* reason;
    };
    // As long as a sound that streams: refused all the same.
    const std::string longJunk = std::string("RIFF\x10\0\0\0WAVEjunkjunkjunk"sv) + std::string(AudioClip::kStreamBytes, 'j');
    const Case cases[] = {
        {"hello, not a sound"sv, "not a WAV or OGG"},
        {"RIFF\x10\0\0\0WAVEjunkjunkjunk"sv, "does not decode"},
        {longJunk, "does not decode"},
    };
    for (const Case& c : cases) {
        content_.write("sounds/bad.wav", c.bytes);
        Assets::clear();
        std::string error;
        EXPECT_FALSE(engine().loadSceneFromText(
            R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "clip": "sounds/bad.wav"}]}]})", "bad",
            error));
        EXPECT_NE(error.find("bad.wav"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(AudioTest, WithoutASoundDeviceNothingBreaks) {
    // No audio system at all: the scene loads, sources have no channel, every call is quiet.
    loadSounds();
    AudioSource& music = source("Music");
    EXPECT_EQ(music.channel(), -1);
    EXPECT_FALSE(music.isPlaying());
    music.play();
    music.pause();
    music.unPause();
    music.playOneShot(music.clip);
    music.stop();
    AudioListener::setPause(true);
    AudioListener::setVolume(0.3f);
    engine().runFrames(3);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);

    // A sound loaded with no mixer decodes once one opens.
    std::string error;
    auto clip = Assets::get<AudioClip>("sounds/beep.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->chunk(), nullptr);
    {
        AudioSystem mixer(headless());
        ASSERT_TRUE(AudioSystem::mixerOpen());
        EXPECT_NE(clip->chunk(), nullptr);
    }
    EXPECT_EQ(clip->chunk(), nullptr);
}

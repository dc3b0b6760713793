/*
 * Records each run as it is played and plays recorded runs back, with one static State shared by
 * all methods. sceneArriving is the switch: it ends whatever was going on, then starts a playback
 * if one was asked for, or else a recording. While recording, frameDone collects what the game
 * read in each frame and finishRecording writes the files. While playing, beforeFrame sets the
 * frame time, feedFrame supplies the input, and frameDone compares checksums and moves to the next
 * frame. install has to come first, and quit before uninstall if an unfinished run is to be kept.
 */
#include "core/Replays.h"

#include <cmath>

#include <fmt/format.h>

#include "app/AppFocus.h"
#include "app/Engine.h"
#include "core/ComfortSettings.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "input/Input.h"
#include "log/Log.h"
#include "prefs/PrefStore.h"
#include "time/Dates.h"
#include "time/Random.h"
#include "time/Time.h"

namespace {
// splitmix64: spreads a day number over all 64 bits of a seed.
uint64_t mix(uint64_t x) {
    // Adding, multiplying by an odd number and xor with a right shift can each be undone in 64
    // bits, so two different inputs never give the same seed. Changing a constant changes every
    // daily run.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Read when a recording begins. A saved value added here needs its line in applySettings, or a
// replay would run on the player's current value.
ReplaySettings savedSettings() {
    ReplaySettings s;
    s.magnet = SPrefs::GetInt(SaveKeys::m_LvL);
    s.carpet = SPrefs::GetInt(SaveKeys::k_LvL);
    s.boots = SPrefs::GetInt(SaveKeys::b_LvL);
    s.doubleCoins = SPrefs::GetInt(SaveKeys::d_LvL);
    s.costume = SPrefs::GetInt(SaveKeys::char_);
    s.cap = SPrefs::GetInt(SaveKeys::cap);
    s.sword = SPrefs::GetInt(SaveKeys::mech);
    s.purse = SPrefs::GetInt(SaveKeys::acoin);
    s.screenWidth = Input::screenSize().x;
    s.screenHeight = Input::screenSize().y;
    s.resumeCountdown = ComfortSettings::resumeCountdown() ? 1 : 0;
    return s;
}

// Inside the sandbox: the run reads what the recorded run read.
void applySettings(const ReplaySettings& s) {
    SPrefs::SetInt(SaveKeys::m_LvL, s.magnet);
    SPrefs::SetInt(SaveKeys::k_LvL, s.carpet);
    SPrefs::SetInt(SaveKeys::b_LvL, s.boots);
    SPrefs::SetInt(SaveKeys::d_LvL, s.doubleCoins);
    SPrefs::SetInt(SaveKeys::char_, s.costume);
    SPrefs::SetInt(SaveKeys::cap, s.cap);
    SPrefs::SetInt(SaveKeys::mech, s.sword);
    SPrefs::SetInt(SaveKeys::acoin, s.purse);
    // The recorded screen size is not applied here; prepareFromOptions does that for a headless
    // replay.
    ComfortSettings::setResumeCountdown(s.resumeCountdown != 0);
}
}  // namespace

// Built on first use. uninstall assigns a fresh State into the same object, so references to it
// stay valid.
Replays::State& Replays::s() {
    static State st;
    return st;
}

std::filesystem::path Replays::folder() { return s().dataDir.empty() ? std::filesystem::path() : s().dataDir / "replays"; }

std::filesystem::path Replays::dailyFile(uint32_t day) { return folder() / fmt::format("daily-{:08}.bdr", day); }

uint32_t Replays::today() {
    const DateTime d = Dates::now();
    // Packs the date into decimal digits: the 5th day of the 3rd month adds 305 to the year times
    // 10000. Later days give larger numbers, and 0 stays free to mean a plain run.
    return static_cast<uint32_t>(d.year * 10000 + d.month * 100 + d.day);
}

// Depends on the day alone, so everyone gets the same run on the same day.
uint64_t Replays::dailySeed(uint32_t day) { return mix(0xBADA55DA11ull ^ day); }

// A missing, damaged or other-format file means no best yet. The frames are checked but not kept,
// as only the result is wanted.
std::optional<float> Replays::dailyBest() {
    Replay r;
    std::string error;
    if (!ReplayFile::read(dailyFile(today()), r, error, false)) return std::nullopt;
    return r.result.distance;
}

void Replays::install(Engine& engine, const std::filesystem::path& dataDir, std::function<bool()> runOver) {
    State& st = s();
    st.engine = &engine;
    st.dataDir = dataDir;
    st.runOver = std::move(runOver);
    // Takes one draw to start a separate stream. beginRecording reseeds Random for each run, so
    // seeds drawn from Random itself would depend on the run before.
    st.runSeeds.seed(Random::bits());  // as the session was seeded (--seed)
    engine.setSceneArriving(&Replays::sceneArriving);
}

void Replays::uninstall() {
    // Comes before the State is cleared, because it needs the engine, the clock and the frame time
    // kept there. A recording still in progress is dropped here; quit is what writes it.
    stopPlaying();
    if (s().engine) s().engine->setSceneArriving(nullptr);
    s() = State{};
}

void Replays::sceneArriving(const std::string& name) {
    State& st = s();
    // Whatever came before ends here: a run being recorded is written, a replay gives the saved
    // state back.
    if (st.recording) finishRecording(false);
    // `playing` stays true after the last recorded frame, so a replay that has run out is also
    // ended here, when the next scene comes in.
    if (st.playing || PrefStore::sandboxed()) stopPlaying();
    st.runDay = 0;
    st.forgotten = false;
    if (name != kRunScene) {
        // Another scene cancels both requests, so an old one cannot take hold of a later run.
        st.dailyNext = false;
        st.watchNext = false;
        return;
    }
    resetRunFields();
    if (st.watchNext) {
        st.watchNext = false;
        beginPlaying();
        return;
    }
    uint64_t seed = 0;
    if (st.dailyNext) {
        st.runDay = today();
        seed = dailySeed(st.runDay);
    } else {
        // From the session's seed, so a seeded session records the same runs every time.
        seed = st.runSeeds.bits();
    }
    st.dailyNext = false;
    beginRecording(seed);
}

// Drops the recording without writing it. With `recording` off, frameDone collects nothing more,
// and the mark lasts until the next scene arrives.
void Replays::forgetThisRun() {
    State& st = s();
    st.recording = false;
    st.forgotten = true;
    st.recorded = ReplayFrameWriter{};
    st.lastFrame.reset();
}

void Replays::beginRecording(uint64_t seed) {
    State& st = s();
    // Has to precede the run's first random draw; beginPlaying seeds the same way from the header.
    Random::seed(seed);
    Replay& r = st.replay;
    r = Replay{};
    st.recorded = ReplayFrameWriter{};
    st.lastFrame.reset();
    r.header.format = ReplayFile::kFormat;
    r.header.gameVersion = ReplayFile::gameVersion();
    r.header.contentHash = ReplayFile::contentHash();
    r.header.seed = seed;
    r.header.day = st.runDay;
    r.header.settings = savedSettings();
    r.header.startTime = Time::time();
    r.header.startFrame = Time::frameCount();
    r.header.smoothDt = Time::smoothDeltaTime();
    r.header.physicsPhase = st.engine ? st.engine->physicsPhase() : 0.0;
    st.runSeconds = 0;
    // Focus losses from before the run are counted as seen, so the first frame does not report
    // them.
    st.focusSeen = AppFocus::lostCount();
    st.recording = true;
    st.arrivedAt = Time::frameCount();
}

void Replays::beginPlaying() {
    State& st = s();
    const ReplayHeader& h = st.replay.header;
    // The run's code saves as usual; none of it outlives the replay.
    PrefStore::enterSandbox();
    // Must follow enterSandbox, or the recorded levels and coins would replace the player's own.
    applySettings(h.settings);
    Random::seed(h.seed);
    if (st.engine) {
        st.engine->setPhysicsPhase(h.physicsPhase);
        // beforeFrame overwrites the engine's frame time for each recorded frame; this value is
        // put back afterwards.
        st.liveFrameTime = st.engine->fixedFrameTime();
    }
    // The clock as the recorded run had it: what a run does follows from its seconds as they add
    // up, and a sum of the same frame times from another start rounds a hair apart. A replay
    // watched in a session gives the session its clock back when it ends (liveClock).
    st.liveClock = {Time::time(), Time::frameCount(), Time::smoothDeltaTime()};
    // The session's clock has to be saved above before this overwrites it.
    Time::restore(h.startTime, h.startFrame, h.smoothDt);
    Input::setFrameSource(&Replays::feedFrame);
    AppFocus::setReplaying(true);
    st.playing = true;
    st.paused = false;
    st.frame = 0;
    st.verdict = Verdict{};
    st.runDay = h.day;
    // Read after the restore, since frameDone compares it with the restored frame count.
    st.arrivedAt = Time::frameCount();
}

// Can be called when nothing plays: it then only clears the flags and leaves the sandbox.
void Replays::stopPlaying() {
    State& st = s();
    if (st.playing) {
        // frameDone has already done this and the next two steps if the replay ran to its end;
        // here they serve one stopped early.
        Input::setFrameSource(nullptr);
        AppFocus::setReplaying(false);
        if (st.engine) st.engine->setFixedFrameTime(st.liveFrameTime);
        // The session's clock goes on from where it stood, by the time the replay took.
        if (st.liveClock) {
            // If the session stood at 100 s and a replay that started at 20 s has reached 50 s, 30
            // s were played and the session goes on at 130 s. Frame numbers are carried on the
            // same way.
            const double played = Time::time() - st.replay.header.startTime;
            const int64_t frames = Time::frameCount() - st.replay.header.startFrame;
            Time::restore(st.liveClock->time + played, st.liveClock->frame + frames, Time::smoothDeltaTime());
        }
    }
    st.liveClock.reset();
    st.playing = false;
    st.paused = false;
    PrefStore::leaveSandbox();
}

// Does not advance the frame. Only frameDone does, so beforeFrame, this and frameDone all work on
// the same index. When paused or past the end it supplies no touches and no keys.
void Replays::feedFrame() {
    State& st = s();
    static const std::vector<Touch> none;
    if (st.playing && !st.paused && st.frame < st.replay.frames.size()) {
        const ReplayFrame& f = st.replay.frames[st.frame];
        Input::setFrame(f.touches, f.keys);
        if (f.focusLost) AppFocus::replayLost();
    } else {
        Input::setFrame(none, KeyTracker::Frame{});
    }
}

// False only while a replay is paused. Otherwise the recorded frame time is set before the frame
// runs, so the game adds up the same seconds.
bool Replays::beforeFrame(Engine& engine) {
    State& st = s();
    if (!st.playing) return true;
    if (st.paused) return false;
    if (st.frame < st.replay.frames.size()) engine.setFixedFrameTime(st.replay.frames[st.frame].dt);
    return true;
}

// Used for both recording and comparing, so the two cannot differ in what they cover. With no
// object tagged Player the position counts as the origin.
uint32_t Replays::checksumNow(Engine& engine) {
    Vec3 p(0.0f);
    if (SceneObject* hero = engine.findWithTag("Player")) p = hero->transform().position();
    return ReplayFile::stateChecksum(p.x, p.y, p.z, GenerationState::Distance, GenerationState::speed,
                                     ControllerState::coinCount);
}

void Replays::frameDone(Engine& engine) {
    State& st = s();
    // The frame the run scene came in at its end belongs to what came before (a scene loaded
    // before the first frame has none).
    if (Time::frameCount() == st.arrivedAt) return;
    if (st.recording) {
        ReplayFrame f;
        f.dt = Time::deltaTime();
        f.touches = Input::touches();
        f.keys = Input::keyFrame();
        // Compares counts, so several losses within one frame become a single flag.
        if (AppFocus::lostCount() != st.focusSeen) {
            f.focusLost = true;
            st.focusSeen = AppFocus::lostCount();
        }
        const double before = st.runSeconds;
        st.runSeconds += static_cast<double>(f.dt);
        // True when a whole second is crossed: from 0.99, a frame of 0.02 reaches 1.01 and the
        // floor goes from 0 to 1. A long frame that crosses two seconds still takes one checksum.
        if (std::floor(st.runSeconds) > std::floor(before)) f.checksum = checksumNow(engine);
        // Held back one frame, so that the run's last can take the closing check.
        if (st.lastFrame) st.recorded.add(*st.lastFrame);
        st.lastFrame = std::move(f);
        if (st.runOver && st.runOver()) finishRecording(true);
        return;
    }
    if (!st.playing || st.paused || st.frame >= st.replay.frames.size()) return;
    const ReplayFrame& f = st.replay.frames[st.frame];
    Verdict& v = st.verdict;
    if (f.checksum) {
        ++v.checks;
        if (checksumNow(engine) == *f.checksum) ++v.checksPassed;
        else if (!v.divergedAt) v.divergedAt = st.frame;
    }
    v.seconds += static_cast<double>(f.dt);
    // The index of the frame just done becomes the number of frames done, so after frame 0 it is
    // 1.
    v.frames = ++st.frame;
    if (st.frame < st.replay.frames.size()) return;
    v.ended = true;
    // The recorded frames are over: the run stands at its results; live input takes over.
    Input::setFrameSource(nullptr);
    // `playing` and the sandbox stay on, so what the results save is still discarded once
    // stopPlaying runs.
    AppFocus::setReplaying(false);
    engine.setFixedFrameTime(st.liveFrameTime);
    if (st.quitAtEnd) engine.quit();
}

void Replays::finishRecording(bool finished) {
    State& st = s();
    if (!st.recording) return;
    // Cleared before any exit below, so a second call does nothing. A run without a single
    // collected frame leaves no file.
    st.recording = false;
    Replay& r = st.replay;
    if (!st.lastFrame) return;
    // The state at the end is checked too.
    if (!st.lastFrame->checksum && st.engine) st.lastFrame->checksum = checksumNow(*st.engine);
    st.recorded.add(*st.lastFrame);
    st.lastFrame.reset();
    r.result.distance = GenerationState::Distance;
    r.result.coins = ControllerState::coinCount;
    r.result.finished = finished;
    r.result.seconds = st.runSeconds;
    std::string error;
    const std::vector<uint8_t> bytes = ReplayFile::encode(r.header, st.recorded, r.result);
    st.recorded = ReplayFrameWriter{};
    // Writes the same bytes to one place. With onlyIfLonger, a readable file for the same content
    // stays if its distance is equal or greater, so a tie keeps the older run.
    auto keep = [&](const std::filesystem::path& file, bool onlyIfLonger) {
        if (onlyIfLonger) {
            Replay old;
            std::string why;
            // One that does not read, or was made for other content, gives way.
            if (ReplayFile::read(file, old, why, false) && ReplayFile::checkContent(old.header, why) &&
                old.result.distance >= r.result.distance)
                return;
        }
        // A failed write is logged and the game goes on; the remaining files are still tried.
        if (ReplayFile::write(file, bytes, error)) {
            st.lastWritten = file;
            ++st.kept;
        }
        else Log::line("Replay not kept: " + error);
    };
    // The last run is replaced each time, the best and the daily only by a longer run. One record
    // daily run can therefore write three files and raise `kept` by three.
    keep(lastFile(), false);
    keep(bestFile(), true);
    if (r.header.day) keep(dailyFile(r.header.day), true);
}

// A run cut off by quitting is written with `finished` false, and then a replay gives the saved
// state back.
void Replays::quit() {
    if (s().recording) finishRecording(false);
    stopPlaying();
}

void Replays::startDaily(Engine& engine) {
    // Set before the scene loads, because sceneArriving reads it to choose the seed.
    s().dailyNext = true;
    PauseMenuState::Pause = false;
    engine.loadScene(kRunScene);
}

bool Replays::watch(Engine& engine, const std::filesystem::path& file, std::string& error) {
    State& st = s();
    Replay r;
    // Read into a local, so a refused file leaves the current state as it was.
    if (!ReplayFile::read(file, r, error) || !ReplayFile::checkContent(r.header, error)) {
        Log::line("Replay " + file.string() + " refused: " + error);
        return false;
    }
    st.replay = std::move(r);
    st.watchNext = true;
    st.quitAtEnd = false;
    PauseMenuState::Pause = false;
    engine.loadScene(kRunScene);
    return true;
}

// Loads no scene itself: the replay starts when the run scene next arrives.
bool Replays::prepareFromOptions(const std::filesystem::path& file, bool headless, std::string& error) {
    State& st = s();
    Replay r;
    if (!ReplayFile::read(file, r, error) || !ReplayFile::checkContent(r.header, error)) {
        error = "replay refused: " + error;
        return false;
    }
    // With no frames, frameDone would return early each time (0 >= 0) and never reach the end, so
    // a headless game would not quit.
    if (r.frames.empty()) {
        error = "replay refused: " + file.filename().string() + " holds no frames";
        return false;
    }
    st.replay = std::move(r);
    st.watchNext = true;
    st.quitAtEnd = headless;
    // Recorded touches are in pixels of the recorded screen: x = 270 is the middle only if the
    // width is 540.
    if (headless)
        Input::setScreenSize(Vec2(st.replay.header.settings.screenWidth, st.replay.header.settings.screenHeight));
    return true;
}

// Replays on the shipped content: a run recorded by one process plays the same in another, a
// replay leaves the player's saved state alone, and a file that cannot be the run it claims is
// refused with a sentence that says why.
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"
#include "core/ReplayFile.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

nlohmann::json summaryOf(const GameRun& r) {
    auto j = nlohmann::json::parse(r.lastLine(), nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out << r.err;
    return j;
}

// Every key of the game as the store holds it, deciphered, and every file of the data folder with
// its bytes (the store's file among them).
struct Saved {
    std::map<std::string, std::string> keys;
    std::map<std::string, std::vector<uint8_t>> files;
    bool operator==(const Saved&) const = default;
};

Saved savedIn(const fs::path& data) {
    Saved s;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.is_regular_file() && e.path().filename() != "game.log")
            s.files[fs::relative(e.path(), data).string()] = bytesOf(e.path());
    std::string error;
    EXPECT_TRUE(SaveSystem::start(data, EngineFixture::sourceContentDir(), error)) << error;
    for (std::string_view name : SaveKeys::allNames) {
        const std::string key(name);
        if (name == SaveKeys::DaysCount.name || name == SaveKeys::LastGiftDateTime.name)
            s.keys[key] = PrefStore::hasKey(key) ? PrefStore::getString(key, "") + "/" + std::to_string(PrefStore::getInt(key, -1)) : "-";
        else
            s.keys[key] = SPrefs::HasKey(key) ? SPrefs::GetString(key, "") : "-";
    }
    PrefStore::close();
    return s;
}

struct Recording {
    nlohmann::json summary;
    fs::path file;
};

Recording record(const TempDir& data, const std::vector<std::string>& play) {
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
    args.insert(args.end(), play.begin(), play.end());
    const GameRun r = runGame(args, 300);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    Recording rec{summaryOf(r), data.path() / "replays" / "last.bdr"};
    EXPECT_TRUE(fs::exists(rec.file)) << r.out;
    return rec;
}

GameRun replay(const fs::path& file, const fs::path& data) {
    return runGame({"--headless", "--replay", file.string(), "--data-dir", data.string()}, 300);
}

struct FrameRate {
    const char* dt;
    const char* seconds;
};

class ReplayAcrossProcesses : public ::testing::TestWithParam<FrameRate> {};

// The bot plays from the menu (runs, deaths, the shop: the run recorded last comes after all of
// that) and a new process plays the last run from its file alone.
TEST_P(ReplayAcrossProcesses, EveryCheckMatchesAndTheRunEndsAlike) {
    TempDir data, elsewhere;
    const Recording rec = record(data, {"--bot-skill", "0.3", "--seed", "11", "--fixed-dt", GetParam().dt, "--seconds",
                                        GetParam().seconds});
    ASSERT_GE(rec.summary["runs"].get<int>(), 2) << "the last run should come after another: " << rec.summary;
    const GameRun r = replay(rec.file, elsewhere.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("replay: every checksum matched"), std::string::npos) << r.out;
    const auto s = summaryOf(r);
    EXPECT_TRUE(s["replay"]["matched"].get<bool>());
    EXPECT_GE(s["replay"]["checks"].get<int>(), 5);
    // The run as the recording process left it at its end.
    Replay file;
    std::string error;
    ASSERT_TRUE(ReplayFile::decode(bytesOf(rec.file), file, error)) << error;
    EXPECT_EQ(s["distance"], std::round(static_cast<double>(file.result.distance) * 10.0) / 10.0);
    EXPECT_EQ(s["coins"].get<int>(), file.result.coins);
    if (!file.result.finished) {
        // Cut by the quit: the recording process's own summary is that run's.
        EXPECT_EQ(s["distance"], rec.summary["distance"]);
        EXPECT_EQ(s["coins"], rec.summary["coins"]);
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ReplayAcrossProcesses,
                         ::testing::Values(FrameRate{"0.05", "250"}, FrameRate{"0.0166667", "250"},
                                           FrameRate{"0.00416667", "150"}),
                         [](const auto& info) { return std::string(info.param.seconds) + "s_at_" + std::to_string(info.index); });

// Nobody swipes: the hero runs into the first obstacle, banks his coins and sets a best distance.
// Played again in the same data folder, the run banks and bests nothing.
TEST(Replay, ChangesNoSavedKey) {
    TempDir data;
    const Recording rec = record(data, {"--scene", "game", "--seconds", "40", "--seed", "3"});
    ASSERT_TRUE(rec.summary["dead"].get<bool>()) << rec.summary;
    ASSERT_GT(rec.summary["coins"].get<int>(), 0);
    const Saved before = savedIn(data.path());
    ASSERT_NE(before.keys.at("acoin"), "-");
    const GameRun r = replay(rec.file, data.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(summaryOf(r)["replay"]["matched"].get<bool>());
    EXPECT_EQ(summaryOf(r)["coins"], rec.summary["coins"]) << "the replay did not play the run";
    EXPECT_TRUE(savedIn(data.path()) == before) << "the replay changed the saved state";
}

struct Spoiled {
    const char* name;
    std::vector<uint8_t> (*spoil)(std::vector<uint8_t>);
    const char* sentence;
};

std::vector<uint8_t> cutShort(std::vector<uint8_t> b) {
    b.resize(b.size() * 2 / 3);
    return b;
}
std::vector<uint8_t> bitFlipped(std::vector<uint8_t> b) {
    b[b.size() / 2] ^= 0x10;
    return b;
}
std::vector<uint8_t> newerFormat(std::vector<uint8_t> b) {
    b[4] = static_cast<uint8_t>(ReplayFile::kFormat + 1);
    return b;
}
// As the game wrote its replays before the street had a random stream of its own.
std::vector<uint8_t> olderFormat(std::vector<uint8_t> b) {
    b[4] = 2;
    return b;
}
std::vector<uint8_t> otherContent(std::vector<uint8_t> b) {
    Replay r;
    std::string error;
    EXPECT_TRUE(ReplayFile::decode(b, r, error)) << error;
    r.header.contentHash[0] ^= 0xFF;
    return ReplayFile::encode(r);
}
std::vector<uint8_t> notAReplay(std::vector<uint8_t>) { return {'P', 'K', 3, 4}; }

TEST(Replay, ASpoiledFileIsRefusedWithItsSentenceAndChangesNothing) {
    TempDir data;
    const Recording rec = record(data, {"--scene", "game", "--seconds", "40", "--seed", "3"});
    const std::vector<uint8_t> good = bytesOf(rec.file);
    const Spoiled cases[] = {
        {"cut short", cutShort, "the replay file is cut short"},
        {"bit flipped", bitFlipped, "the replay file is damaged: its SHA-256 does not match"},
        {"newer format", newerFormat, "recorded in replay format 4, and this game plays format 3"},
        {"older format", olderFormat, "recorded in replay format 2, and this game plays format 3; it comes from an older game"},
        {"other content", otherContent, "the replay was recorded with other game content"},
        {"not a replay", notAReplay, "this is not a replay file"},
    };
    for (const Spoiled& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir spoiledDir;
        const fs::path file = spoiledDir.path() / "spoiled.bdr";
        writeBytes(file, c.spoil(good));
        const Saved before = savedIn(data.path());
        const GameRun r = replay(file, data.path());
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.err.find(c.sentence), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("replay refused"), std::string::npos) << r.err;
        EXPECT_TRUE(savedIn(data.path()) == before);
    }
}

}  // namespace

#include "Soak.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"
#include "core/SPrefs.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"

namespace {
// AddressSanitizer keeps freed memory aside (up to 256 MB) to catch late uses, so under it the
// resident set grows with every block made and freed, leak or not. There the live-object count
// below and LeakSanitizer at exit watch for leaks instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSetMeansSomething = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSetMeansSomething = false;
#else
constexpr bool kResidentSetMeansSomething = true;
#endif
#else
constexpr bool kResidentSetMeansSomething = true;
#endif

struct Sample {
    double seconds;
    long objects;
    double residentMB;
};

std::vector<Sample> progressSamples(const std::string& out) {
    static const std::regex line(R"(progress: ([0-9.]+) s, [0-9]+ frames, ([0-9]+) objects, ([0-9.]+) MB resident)");
    std::vector<Sample> samples;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_search(l, m, line)) samples.push_back({std::stod(m[1]), std::stol(m[2]), std::stod(m[3])});
    }
    return samples;
}

std::string tailOf(const std::filesystem::path& file, size_t lines) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string l; std::getline(in, l);) all.push_back(l);
    std::string text;
    for (size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) text += all[i] + "\n";
    return text;
}
}  // namespace

nlohmann::json playSoak(double seconds, uint64_t seed, int limitSeconds) {
    nlohmann::json result;
    [&] {
    TempDir data;
    // The bot at the demo's skill: runs end, so the session goes through deaths, results, the
    // menu and the shop again and again.
    const GameRun r = runGame({"--headless", "--bot-skill", "0.5", "--seconds", std::to_string(seconds), "--fixed-dt",
                               std::to_string(1.0 / 60.0), "--seed", std::to_string(seed), "--data-dir",
                               data.path().string()},
                              limitSeconds);
    const std::string log = tailOf(data.path() / "game.log", 40);
    ASSERT_EQ(r.exitCode, 0) << r.err << "\nlog:\n" << log;
    const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    SCOPED_TRACE("summary: " + summary.dump());

    EXPECT_NEAR(summary["seconds"].get<double>(), seconds, 0.05);
    EXPECT_EQ(summary["errors"], 0) << "log:\n" << log;
    EXPECT_GE(summary["runs"].get<int>(), 1);
    // After every run the purse added up (each check that failed is an error line as well).
    EXPECT_EQ(summary["purseMismatches"], 0);
    EXPECT_GE(summary["purseChecks"].get<int>(), summary["runs"].get<int>() - 1);

    // Progress every 10 s; from the first minute on the resident set stays within 5 MB.
    const std::vector<Sample> samples = progressSamples(r.out);
    ASSERT_GE(samples.size(), static_cast<size_t>(seconds / 10.0) - 1) << r.out;
    const auto minute = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.seconds >= 60.0; });
    ASSERT_NE(minute, samples.end());
    for (auto it = minute; kResidentSetMeansSomething && it != samples.end(); ++it)
        EXPECT_LE(it->residentMB - minute->residentMB, 5.0) << "resident memory at " << it->seconds << " s";

    // Live objects: the second half never needs more than the first half did (a leak grows).
    long firstHalf = 0, secondHalf = 0;
    for (const Sample& s : samples) {
        long& peak = s.seconds <= seconds / 2 ? firstHalf : secondHalf;
        peak = std::max(peak, s.objects);
    }
    EXPECT_LE(secondHalf, firstHalf + firstHalf / 10) << "live objects grow over the session";

    // The purse as saved: the store opened afresh holds what the summary accounts for.
    const long expected = summary["purseAtStart"].get<long>() + summary["coinsBanked"].get<long>() +
                          summary["coinsGained"].get<long>() - summary["coinsSpent"].get<long>();
    EXPECT_EQ(summary["purse"].get<long>(), expected);
    std::string error;
    ASSERT_TRUE(SaveSystem::start(data.path(), EngineFixture::sourceContentDir(), error)) << error;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), expected);
    PrefStore::close();
    result = summary;
    }();
    return result;
}

// The headless demo as scripts/play runs it without a display: the bot plays from the menu,
// the progress lines carry the session's figures, and a seed gives the same session every time.
#include <regex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"

namespace {

nlohmann::json demo(uint64_t seed, std::string* out = nullptr) {
    TempDir data;
    const GameRun r = runGame({"--headless", "--bot", "--seconds", "40", "--seed", std::to_string(seed), "--data-dir",
                               data.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (out) *out = r.out;
    auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    EXPECT_TRUE(summary.is_object()) << r.out;
    // Wall-clock and the allocator's figures: not the game's.
    summary.erase("peakResidentMB");
    summary.erase("frameMs");
    return summary;
}

TEST(HeadlessDemo, PlaysFromTheMenuAndReportsEveryTenSeconds) {
    std::string out;
    const nlohmann::json summary = demo(9, &out);
    ASSERT_TRUE(summary.is_object());
    EXPECT_GE(summary["runs"].get<int>(), 1) << "the bot never left the menu";
    EXPECT_EQ(summary["giftsTaken"], 1);
    EXPECT_EQ(summary["errors"], 0);
    for (const char* field : {"frames", "seconds", "runs", "deaths", "bestDistance", "coinsBanked", "itemsBought",
                              "peakObjects", "errors"})
        EXPECT_TRUE(summary.contains(field)) << field;
    static const std::regex progress(
        R"(progress: (10|20|30|40)\.0 s, [0-9]+ frames, [0-9]+ objects, [0-9.]+ MB resident, [0-9.]+ m, [0-9]+ coins, speed [0-9.]+, runs [0-9]+, deaths [0-9]+)");
    int lines = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), progress), end; it != end; ++it) ++lines;
    EXPECT_EQ(lines, 4) << out;
}

// scripts/play's demo without a display: ten simulated minutes at the demo's skill go round the
// whole game more than once.
TEST(HeadlessDemo, TenMinutesAtTheDemoSkillGoRoundTheWholeGame) {
    TempDir data;
    const GameRun r = runGame({"--headless", "--bot-skill", "0.5", "--seconds", "600", "--seed", "1", "--data-dir",
                               data.path().string()},
                              300);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto s = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_GE(s["deaths"].get<int>(), 2) << s;
    EXPECT_GE(s["runs"].get<int>(), 3) << s;
    EXPECT_GE(s["resultsRead"].get<int>(), 2) << s;
    EXPECT_GE(s["menuVisits"].get<int>(), 3) << s;
    EXPECT_EQ(s["giftsTaken"], 1) << s;
    EXPECT_GE(s["shopVisits"].get<int>(), 1) << s;
    EXPECT_EQ(s["purseMismatches"], 0) << s;
    EXPECT_EQ(s["errors"], 0) << s;
}

TEST(HeadlessDemo, TheSameSeedPlaysTheSameSession) {
    const nlohmann::json first = demo(21);
    EXPECT_EQ(demo(21), first);
}

}  // namespace

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"
#include "app/FrameTimes.h"

TEST(FrameTimes, MedianPercentileAndMaximumByNearestRank) {
    std::vector<double> hundred(100, 2.0);
    hundred[37] = 40.0;  // one hitch: the 99th percentile still reads the plain frames
    std::vector<double> twoHitches = hundred;
    twoHitches[80] = 30.0;  // two: the 99th percentile is the smaller hitch
    std::vector<double> ramp;
    for (int i = 200; i >= 1; --i) ramp.push_back(i);
    struct Case {
        const char* name;
        std::vector<double> ms;
        double median, p99, max;
    } cases[] = {
        {"no frames", {}, 0, 0, 0},
        {"one frame", {5.5}, 5.5, 5.5, 5.5},
        {"two frames: the lower middle", {3, 1}, 1, 3, 3},
        {"one hitch in a hundred", hundred, 2, 2, 40},
        {"two hitches in a hundred", twoHitches, 2, 30, 40},
        {"a descending ramp of 200", ramp, 100, 198, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTimes t;
        for (double v : c.ms) t.add(v);
        EXPECT_DOUBLE_EQ(t.median(), c.median);
        EXPECT_DOUBLE_EQ(t.percentile(0.99), c.p99);
        EXPECT_DOUBLE_EQ(t.max(), c.max);
        const auto j = t.summary();
        EXPECT_DOUBLE_EQ(j.at("median").get<double>(), c.median);
        EXPECT_DOUBLE_EQ(j.at("p99").get<double>(), c.p99);
        EXPECT_DOUBLE_EQ(j.at("max").get<double>(), c.max);
    }
}

// A long session: the record stops growing once the exact frames give way to the histogram,
// and the figures stay within one part in 2048 of the exact ones (the maximum exact).
TEST(FrameTimes, ALongSessionKeepsBoundedMemoryAndHonestFigures) {
    FrameTimes t;
    std::vector<double> all;
    uint64_t state = 12345;
    auto next = [&] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53);
    };
    size_t bytesAtSwitch = 0;
    for (int i = 0; i < 1'000'000; ++i) {
        // Mostly 4 to 5 ms frames, one in fifty a 30 to 40 ms hitch, one long stall.
        double ms = 4.0 + next();
        if (i % 50 == 7) ms = 30.0 + 10.0 * next();
        if (i == 654321) ms = 2500.0;
        t.add(ms);
        all.push_back(ms);
        if (t.count() == 2 * FrameTimes::kExactFrames) bytesAtSwitch = t.bytes();
    }
    EXPECT_EQ(t.count(), all.size());
    EXPECT_EQ(t.bytes(), bytesAtSwitch) << "the record grew after the switch";
    EXPECT_LT(t.bytes(), 300'000u);
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    auto exact = [&](double p) { return sorted[static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1]; };
    EXPECT_NEAR(t.median(), exact(0.5), exact(0.5) / 2048.0);
    EXPECT_NEAR(t.percentile(0.99), exact(0.99), exact(0.99) / 2048.0);
    EXPECT_DOUBLE_EQ(t.max(), 2500.0);
    // Just past the exact frames the figures still read the same run.
    FrameTimes s;
    for (size_t i = 0; i <= FrameTimes::kExactFrames; ++i) s.add(i % 2 ? 3.25 : 1.5);
    EXPECT_DOUBLE_EQ(s.median(), 1.5);
    EXPECT_DOUBLE_EQ(s.max(), 3.25);
}

TEST(FrameTimes, TheRunSummaryCarriesTheWallClockFrameTimes) {
    TempDir data;
    const GameRun r = runGame({"--headless", "--scene", "sample", "--frames", "60", "--fixed-dt", "0.25", "--data-dir", data.path().string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << r.out;
    ASSERT_TRUE(summary.contains("frameMs")) << r.lastLine();
    const auto& f = summary["frameMs"];
    const double median = f.at("median").get<double>(), p99 = f.at("p99").get<double>(), max = f.at("max").get<double>();
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
    // Wall-clock time, not the fixed 250 ms of simulated time a frame: a headless frame of the
    // sample scene takes a small fraction of that.
    EXPECT_LT(median, 200.0);
}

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

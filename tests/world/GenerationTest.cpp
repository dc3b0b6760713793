#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "prefs/PrefStore.h"
#include "world/Generation.h"

namespace {

class GenerationTest : public WorldFixture {
protected:
    // A scene with only the track.
    Generation& track(int blockCount, const std::string& templates = R"({"template": "templates/block30.json"})") {
        loadSceneText(fmt::format(R"({{"objects": [ {{ "name": "Track", "components": [
            {{ "type": "Generation", "BlockCounth": {}, "blocksPrefabs": [{}] }} ] }} ]}})",
                                  blockCount, templates));
        return *object("Track").getComponent<Generation>();
    }
    static float z(const Ref<SceneObject>& b) { return b->transform().position().z; }
    static float end(const Ref<SceneObject>& b) { return z(b) + b->transform().localScale().z; }
};

TEST_F(GenerationTest, TrackStartResetsTheRunAndLaysBlocksEndToEnd) {
    GenerationState::Distance = 777;
    GenerationState::speed = 13;
    Generation& gen = track(3);
    engine().runFrames(1);  // start, then one frame of movement
    const float moved = kFrameTime * 10.0f;
    EXPECT_NEAR(GenerationState::Distance, moved / 3.0f, 1e-5f);
    EXPECT_EQ(GenerationState::speed, 10.0f);
    EXPECT_FALSE(GenerationState::isStart);
    ASSERT_EQ(gen.queue().size(), 3u);
    int i = 0;
    for (const auto& b : gen.queue()) EXPECT_NEAR(z(b), 30.0f * static_cast<float>(i++) - moved, 1e-4f);
}

// Each step adds speedAdd and doubles the threshold: 50, 100, 200, ...; the eighth reaches the
// cap, and later steps keep doubling the threshold without raising the speed.
TEST_F(GenerationTest, SpeedStepsAtDoublingDistancesUpToTheCap) {
    Generation& gen = track(3);
    engine().runFrames(1);
    struct Row {
        float distanceBefore;
        float speed;
        float nextThreshold;
    };
    // Each row starts just short of a threshold; a frame adds less than 0.1.
    const Row rows[] = {
        {49.9f, 10.0f, 50},  // not yet
        {49.99f, 10.5f, 100},    {99.99f, 11.0f, 200},    {199.99f, 11.5f, 400},  {399.99f, 12.0f, 800},
        {799.99f, 12.5f, 1600},  {1599.99f, 13.0f, 3200}, {3199.99f, 13.5f, 6400}, {6399.99f, 14.0f, 12800},
        {12799.99f, 14.0f, 25600},  // capped, the threshold still doubles
        {25599.99f, 14.0f, 51200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.distanceBefore);
        GenerationState::Distance = r.distanceBefore;
        engine().runFrames(1);
        EXPECT_FLOAT_EQ(GenerationState::speed, r.speed);
        EXPECT_FLOAT_EQ(gen.speedAddDistance, r.nextThreshold);
    }
}

TEST_F(GenerationTest, OneSpeedStepPerFrameWhenTheDistanceJumpsPastSeveralThresholds) {
    Generation& gen = track(3);
    engine().runFrames(1);
    GenerationState::Distance = 500;  // past 50, 100, 200 and 400
    const float expected[][2] = {{10.5f, 100}, {11.0f, 200}, {11.5f, 400}, {12.0f, 800}, {12.0f, 800}};
    for (const auto& e : expected) {
        engine().runFrames(1);
        EXPECT_FLOAT_EQ(GenerationState::speed, e[0]);
        EXPECT_FLOAT_EQ(gen.speedAddDistance, e[1]);
    }
}

// Flight triples the track and the distance; a pause stops both; the first frame after a
// flight is back at the normal rate.
TEST_F(GenerationTest, FlightAndPauseSetTheRateOfTrackAndDistance) {
    Generation& gen = track(3);
    engine().runFrames(1);
    struct Row {
        const char* name;
        bool pause;
        bool jPuck;
        float factor;
    };
    const Row rows[] = {
        {"running", false, false, 1},   {"flight", false, true, 3},         {"after flight", false, false, 1},
        {"paused", true, false, 0},     {"paused in flight", true, true, 0}, {"resumed", false, false, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PauseMenuState::Pause = r.pause;
        ControllerState::jPuck = r.jPuck;
        const float z0 = z(gen.queue().front());
        const float d0 = GenerationState::Distance;
        engine().runFrames(1);
        const float step = 10.0f * r.factor * kFrameTime;
        EXPECT_NEAR(z0 - z(gen.queue().front()), step, 1e-4f);
        EXPECT_NEAR(GenerationState::Distance - d0, step / 3.0f, 1e-5f);
    }
}

// "ihs" holds the best distance of a lost run, truncated, and is flushed when it changes; a run
// that is not lost never touches it.
TEST_F(GenerationTest, BestDistanceIsSavedOnlyAfterDeathAndTruncated) {
    struct Row {
        const char* name;
        std::optional<int> before;
        bool die;
        bool pause;
        float distance;
        std::optional<int> after;
        bool flushed;
    };
    const Row rows[] = {
        {"alive and running", std::nullopt, false, false, 500.5f, std::nullopt, false},
        {"paused, not dead", std::nullopt, false, true, 500.5f, std::nullopt, false},
        {"alive beyond the best", 100, false, false, 500.5f, 100, false},
        {"dead, first best", std::nullopt, true, true, 123.7f, 123, true},
        {"dead, new best", 100, true, true, 123.7f, 123, true},
        {"dead, below the best", 200, true, true, 123.7f, 200, false},
        {"dead, equal to the best", 123, true, true, 123.0f, 123, false},
        {"dead, fraction above the best", 123, true, true, 123.7f, 123, false},  // same value again
        {"dead, not paused", 10, true, false, 123.7f, 123, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SPrefs::DeleteAll();
        if (r.before) SPrefs::SetInt(SaveKeys::ihs, *r.before);
        SPrefs::Save();
        resetRunState();
        loadSceneText(R"({"objects": [ { "name": "Track", "components": [
            { "type": "Generation", "blocksPrefabs": [{"template": "templates/block30.json"}] } ] } ]})");
        engine().runFrames(1);  // track start
        ControllerState::die = r.die;
        PauseMenuState::Pause = r.pause;
        GenerationState::Distance = r.distance;
        const uint64_t commits = PrefStore::commitCount();
        engine().runFrames(1);
        EXPECT_EQ(SPrefs::HasKey(SaveKeys::ihs), r.after.has_value());
        if (r.after) {
            EXPECT_EQ(SPrefs::GetInt(SaveKeys::ihs), *r.after);
        }
        EXPECT_EQ(PrefStore::commitCount() - commits, r.flushed ? 1u : 0u);
    }
}

// Long frames in flight leave the head several lengths behind; one block is swapped per frame,
// each against the current tail, so the queue never shows a gap.
TEST_F(GenerationTest, QueueStaysContiguousThroughLongFrames) {
    struct Row {
        int count;
        const char* templates;
    };
    const Row rows[] = {
        {1, R"({"template": "templates/block2.json"})"},
        {3, R"({"template": "templates/block2.json"})"},
        {5, R"({"template": "templates/block2.json"})"},
        {3, R"({"template": "templates/block2.json"}, {"template": "templates/block20.json"})"},
        {4, R"({"template": "templates/block30.json"}, {"template": "templates/block20.json"})"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(fmt::format("{} blocks of {}", r.count, r.templates));
        resetRunState();
        Generation& gen = track(r.count, r.templates);
        engine().runFrames(1);
        engine().setFixedFrameTime(1.0f);  // clamped to the longest frame, 1/3 s
        ControllerState::jPuck = true;
        int swaps = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const Ref<SceneObject> oldTail = gen.queue().back();
            const float oldTailEnd = end(oldTail);
            engine().runFrames(1);
            ASSERT_EQ(gen.queue().size(), static_cast<size_t>(r.count));
            if (!(gen.queue().back() == oldTail)) {
                ++swaps;
                const float step = GenerationState::speed * 3.0f * (1.0f / 3.0f);
                EXPECT_NEAR(z(gen.queue().back()), oldTailEnd - step, 1e-3f);
            }
        }
        EXPECT_GT(swaps, 30);
        // Every starting block has been swapped by now: the whole queue is end to end.
        auto it = gen.queue().begin();
        for (auto next = std::next(it); next != gen.queue().end(); ++it, ++next)
            EXPECT_NEAR(z(*next), end(*it), 1e-3f);
        EXPECT_EQ(engine().liveObjectCount(), 1u + 7u * static_cast<size_t>(r.count) + 0u);
        engine().setFixedFrameTime(kFrameTime);
    }
}

}  // namespace

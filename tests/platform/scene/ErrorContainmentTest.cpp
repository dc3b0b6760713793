#include <stdexcept>

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "log/Log.h"

class ErrorContainmentTest : public CoreTest {};

// A component that throws from a hook is logged with the component, the object and the hook,
// once however often it throws, and the frame goes on for everybody else.
TEST_F(ErrorContainmentTest, EachHookIsContained) {
    struct Case {
        const char* hook;
        int thrown;  // in 4 frames at 60 per second, destroyed in the last
    } cases[] = {{"awake", 1},      {"onEnable", 1},    {"start", 1},     {"update", 4},
                 {"lateUpdate", 4}, {"fixedUpdate", 3}, {"onDisable", 1}, {"onDestroy", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        Probe::resetAll();
        engine_.reset();  // a fresh clock, so the physics steps fall the same way each time
        engine_ = std::make_unique<Engine>();
        engine_->setFixedFrameTime(kFrameTime);
        LogCapture log;
        const int errorsBefore = Log::errorCount();
        const auto repeatsBefore = Log::repeatCount();
        loadSceneText(std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Probe", "failIn": ",)") + c.hook +
                      R"(,"}]}, {"name": "Good", "components": [{"type": "Probe"}]}]})");
        engine().runFrames(3);
        engine().destroy(*engine().find("Bad"));
        engine().tick();
        const std::string expected = std::string("Error in Probe.") + c.hook + " on 'Bad': planned failure in " + c.hook;
        EXPECT_EQ(log.count(expected), 1) << testing::PrintToString(log.lines());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(Log::errorCount() - errorsBefore, 1);
        EXPECT_EQ(Log::repeatCount() - repeatsBefore, c.thrown - 1);
        EXPECT_EQ(engine().find("Good")->getComponent<Probe>()->updates, 4);
        EXPECT_EQ(engine().liveObjectCount(), 1u);
    }
}

TEST_F(ErrorContainmentTest, MissingReferenceIsLoggedOnceAndTheFrameGoesOn) {
    LogCapture log;
    const int errorsBefore = Log::errorCount();
    loadSceneText(R"({"objects": [{"name": "Lost", "components": [{"type": "Probe"}]},
                                  {"name": "AlsoLost", "components": [{"type": "Probe"}]},
                                  {"name": "Fine", "components": [{"type": "Probe"}]}]})");
    Probe::onUpdate = [](Probe& p) {
        if (p.object().name() != "Fine") (void)p.other->name();  // never set
    };
    // A minute of frames: one line for each component, not one a frame.
    engine().runFrames(3600);
    EXPECT_EQ(log.count("Error in Probe.update on 'Lost': missing reference"), 1);
    EXPECT_EQ(log.count("Error in Probe.update on 'AlsoLost': missing reference"), 1);
    // The line names the settings that could be the missing one, and the scene.
    EXPECT_EQ(log.count("reference settings not set or gone: 'other', 'peer', 'prefab'; scene 'test scene'"), 2)
        << testing::PrintToString(log.lines());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(Log::errorCount() - errorsBefore, 2);
    EXPECT_EQ(engine().find("Fine")->getComponent<Probe>()->updates, 3600);
    // The failing update still ran up to the fault, every frame.
    EXPECT_EQ(engine().find("Lost")->getComponent<Probe>()->updates, 3600);
    // Another reason on the same component is a fault of its own, said once too.
    Probe::onUpdate = [](Probe& p) {
        if (p.object().name() == "Lost") throw std::runtime_error("another fault");
    };
    engine().runFrames(10);
    EXPECT_EQ(log.count("Error in Probe.update on 'Lost': another fault"), 1);
    EXPECT_EQ(log.lines().size(), 3u);
}

namespace {
Routine failingRoutine(int& steps) {
    ++steps;
    co_await nextFrame();
    ++steps;
    throw std::runtime_error("routine broke");
}
}  // namespace

TEST_F(ErrorContainmentTest, RoutinesDelayedCallsAndButtons) {
    LogCapture log;
    SceneObject& o = engine().createObject("Shaky");
    Probe& p = o.addComponent<Probe>();
    int steps = 0;
    p.startRoutine(failingRoutine(steps));
    p.invoke("Boom", 0.0f);
    engine().queueOperation(p, "Boom");
    engine().runFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(log.count("Error in Probe.routine on 'Shaky': routine broke"), 1);
    // Called twice with the same fault: said once.
    EXPECT_EQ(log.count("Error in Probe.Boom on 'Shaky': boom"), 1);
    EXPECT_EQ(p.updates, 3);
    // Unknown operation names are a line, not a crash.
    p.invoke("NoSuchThing", 0.0f);
    engine().queueOperation(p, "AlsoMissing");
    engine().tick();
    EXPECT_EQ(log.count("no operation 'NoSuchThing'"), 1);
    EXPECT_EQ(log.count("no operation 'AlsoMissing'"), 1);
}

TEST_F(ErrorContainmentTest, WorkQueuedBetweenFramesThatThrows) {
    LogCapture log;
    SceneObject& o = engine().createObject("Host");
    Probe& p = o.addComponent<Probe>();
    engine().queueBetweenFrames([] { throw std::runtime_error("handler broke"); });
    engine().queueOperation(p, "Poke");
    engine().tick();
    EXPECT_EQ(p.pokes, 1);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(log.count("handler broke"), 1);
}

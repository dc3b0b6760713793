#include <stdexcept>

#include <gtest/gtest.h>

#include "TestComponents.h"

class ErrorContainmentTest : public CoreTest {};

// A component that throws from a hook is logged with the component, the object and the hook,
// once each time it throws, and the frame goes on for everybody else.
TEST_F(ErrorContainmentTest, EachHookIsContained) {
    struct Case {
        const char* hook;
        int times;  // in 4 frames at 60 per second, destroyed in the last
    } cases[] = {{"awake", 1},      {"onEnable", 1},    {"start", 1},     {"update", 4},
                 {"lateUpdate", 4}, {"fixedUpdate", 3}, {"onDisable", 1}, {"onDestroy", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        Probe::resetAll();
        engine_.reset();  // a fresh clock, so the physics steps fall the same way each time
        engine_ = std::make_unique<Engine>();
        engine_->setFixedFrameTime(kFrameTime);
        LogCapture log;
        loadSceneText(std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Probe", "failIn": ",)") + c.hook +
                      R"(,"}]}, {"name": "Good", "components": [{"type": "Probe"}]}]})");
        engine().runFrames(3);
        engine().destroy(*engine().find("Bad"));
        engine().tick();
        const std::string expected = std::string("Error in Probe.") + c.hook + " on 'Bad': planned failure in " + c.hook;
        EXPECT_EQ(log.count(expected), c.times) << testing::PrintToString(log.lines());
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.times);
        EXPECT_EQ(engine().find("Good")->getComponent<Probe>()->updates, 4);
        EXPECT_EQ(engine().liveObjectCount(), 1u);
    }
}

TEST_F(ErrorContainmentTest, MissingReferenceIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    loadSceneText(R"({"objects": [{"name": "Lost", "components": [{"type": "Probe"}]},
                                  {"name": "Fine", "components": [{"type": "Probe"}]}]})");
    Probe::onUpdate = [](Probe& p) {
        if (p.object().name() == "Lost") (void)p.other->name();  // never set
    };
    engine().runFrames(2);
    EXPECT_EQ(log.count("Error in Probe.update on 'Lost': missing reference"), 2);
    // The line names the settings that could be the missing one, and the scene.
    EXPECT_EQ(log.count("reference settings not set or gone: 'other', 'peer', 'prefab'; scene 'test scene'"), 2)
        << testing::PrintToString(log.lines());
    EXPECT_EQ(engine().find("Fine")->getComponent<Probe>()->updates, 2);
    // The failing update still ran up to the fault, every frame.
    EXPECT_EQ(engine().find("Lost")->getComponent<Probe>()->updates, 2);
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
    EXPECT_EQ(log.count("Error in Probe.Boom on 'Shaky': boom"), 2);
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

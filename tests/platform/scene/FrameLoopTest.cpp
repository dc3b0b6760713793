#include <gtest/gtest.h>

#include "TestComponents.h"
#include "app/EngineSystem.h"
#include "scene/TypeRegistry.h"
#include "time/Time.h"

using Lines = std::vector<std::string>;

namespace {

// Writes the system hooks to the probes' journal, to see them between the component hooks.
class JournalSystem : public EngineSystem {
public:
    void beginFrame() override { Probe::journal.push_back("sys.beginFrame"); }
    void physicsStep(float dt) override {
        EXPECT_FLOAT_EQ(dt, 0.02f);
        Probe::journal.push_back("sys.physicsStep");
    }
    void afterUpdate() override { Probe::journal.push_back("sys.afterUpdate"); }
    void draw() override { Probe::journal.push_back("sys.draw"); }
    void endFrame() override { Probe::journal.push_back("sys.endFrame"); }
};

Routine noteEachFrame(Probe& p, int& steps) {
    for (;;) {
        ++steps;
        Probe::journal.push_back(p.object().name() + ".routine");
        co_await nextFrame();
    }
}

Routine waitSeconds(float s, int& resumedAtFrame, double& resumedAtTime) {
    co_await seconds(s);
    resumedAtFrame = static_cast<int>(Time::frameCount());
    resumedAtTime = Time::time();
}

}  // namespace

class FrameLoopTest : public CoreTest {};

TEST_F(FrameLoopTest, OneFrameInOrder) {
    engine().addSystem(std::make_unique<JournalSystem>());
    engine().setFixedFrameTime(0.025f);  // one physics step each frame
    SceneObject& o = engine().createObject("P");
    Probe& p = o.addComponent<Probe>();
    int steps = 0;
    Probe::onUpdate = [&](Probe& self) {
        if (steps == 0) self.startRoutine(noteEachFrame(self, steps));
        self.invoke("Poke", 0.0f);
        engine().queueOperation(self, "Poke");
        if (self.updates == 2) engine().destroy(self.object());
    };
    Probe::journal.clear();
    engine().tick();
    // The routine's first step runs at once, inside update.
    EXPECT_EQ(Probe::entries(), (Lines{"sys.beginFrame", "sys.physicsStep", "P.start", "P.routine", "P.update",
                                       "sys.afterUpdate", "P.Poke", "P.lateUpdate", "sys.draw", "sys.endFrame"}));
    Probe::journal.clear();
    engine().tick();
    // The button press queued last frame runs between frames, before input.
    EXPECT_EQ(Probe::entries(), (Lines{"P.Poke", "sys.beginFrame", "P.fixedUpdate", "sys.physicsStep", "P.update",
                                       "sys.afterUpdate", "P.routine", "P.Poke", "P.lateUpdate", "sys.draw",
                                       "P.onDisable", "P.onDestroy", "sys.endFrame"}));
    (void)p;
}

TEST_F(FrameLoopTest, TimeValues) {
    engine().runFrames(3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kFrameTime);
    EXPECT_FLOAT_EQ(Time::smoothDeltaTime(), kFrameTime);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 3 * kFrameTime, 1e-6);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    // Measured frame times: clamped to a third of a second, negative ones to zero; the smoothed
    // time moves towards the recent ones without jumping.
    engine().setFixedFrameTime(std::nullopt);
    engine().tick(2.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_GT(Time::smoothDeltaTime(), kFrameTime);
    EXPECT_LT(Time::smoothDeltaTime(), 1.0f / 3.0f);
    engine().tick(-1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    for (int i = 0; i < 100; ++i) engine().tick(0.05f);
    EXPECT_NEAR(Time::smoothDeltaTime(), 0.05f, 1e-4f);
    // The fixed time wins over a measured one.
    engine().setFixedFrameTime(0.01f);
    engine().tick(0.2f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
}

TEST_F(FrameLoopTest, PhysicsStepsFollowSimulatedTime) {
    struct Case {
        float dt;
        int frames;
        int steps;
    } cases[] = {{1.0f / 60.0f, 60, 50}, {0.05f, 10, 25}, {0.02f, 7, 7}, {0.3f, 2, 30}, {0.01f, 10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dt);
        Probe::resetAll();
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        engine_->setFixedFrameTime(c.dt);
        engine().createObject("Body").addComponent<Probe>();
        engine().tick();  // start first
        Probe::journal.clear();
        engine().runFrames(c.frames);
        EXPECT_EQ(Probe::entries({"fixedUpdate"}).size(), static_cast<size_t>(c.steps));
    }
}

TEST_F(FrameLoopTest, RoutineWaitsSecondsUnderAFixedFrameTime) {
    engine().setFixedFrameTime(0.1f);
    Probe& p = engine().createObject("Waiter").addComponent<Probe>();
    engine().runFrames(2);  // time 0.2
    int frame = -1;
    double at = -1;
    p.startRoutine(waitSeconds(1.0f, frame, at));
    engine().runFrames(9);
    EXPECT_EQ(frame, -1);  // 1.1 s: not yet
    engine().tick();
    EXPECT_EQ(frame, 12);
    EXPECT_NEAR(at, 1.2, 1e-5);

    // Zero seconds waits for the next frame's routine step, never the same one.
    int frame0 = -1;
    double at0 = -1;
    p.startRoutine(waitSeconds(0.0f, frame0, at0));
    EXPECT_EQ(frame0, -1);
    engine().tick();
    EXPECT_EQ(frame0, 13);
}

TEST_F(FrameLoopTest, RoutinesStopWithTheirComponent) {
    loadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]},
                                  {"name": "B", "components": [{"type": "Probe"}]}]})");
    Probe& a = *engine().find("A")->getComponent<Probe>();
    Probe& b = *engine().find("B")->getComponent<Probe>();
    int stepsA = 0, stepsB = 0, stepsC = 0;
    RoutineHandle ha = a.startRoutine(noteEachFrame(a, stepsA));
    RoutineHandle hb = b.startRoutine(noteEachFrame(b, stepsB));
    EXPECT_TRUE(ha);
    EXPECT_EQ(stepsA, 1);
    engine().runFrames(2);
    EXPECT_EQ(stepsA, 3);

    // Stopped by handle from elsewhere.
    a.stopRoutine(ha);
    EXPECT_FALSE(ha);
    engine().runFrames(2);
    EXPECT_EQ(stepsA, 3);

    // Disabling the component stops its routines; enabling it again does not restart them.
    b.setEnabled(false);
    engine().tick();
    b.setEnabled(true);
    engine().runFrames(2);
    EXPECT_EQ(stepsB, 5);
    (void)hb;

    // Destroying the object ends them too, and nothing dangles.
    b.startRoutine(noteEachFrame(b, stepsC));
    engine().destroy(b.object());
    engine().runFrames(3);
    EXPECT_EQ(stepsC, 2);  // its last step came in the frame of the destroy
}

namespace {
// Stops itself while running (from inside its own step), then would go on if not stopped.
Routine selfStopping(Probe& p, RoutineHandle& mine, int& steps) {
    for (;;) {
        ++steps;
        if (steps == 2) p.stopRoutine(mine);
        co_await nextFrame();
    }
}
Routine disablesItsComponent(Probe& p, int& steps) {
    for (;;) {
        ++steps;
        if (steps == 2) p.object().setActive(false);
        co_await nextFrame();
    }
}
}  // namespace

TEST_F(FrameLoopTest, RoutineStoppedWhileRunning) {
    Probe& p = engine().createObject("Self").addComponent<Probe>();
    int steps = 0, otherSteps = 0;
    RoutineHandle mine;
    mine = p.startRoutine(selfStopping(p, mine, steps));
    p.startRoutine(noteEachFrame(p, otherSteps));
    engine().runFrames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(otherSteps, 5);  // its neighbour goes on

    Probe& q = engine().createObject("Hider").addComponent<Probe>();
    int hidden = 0;
    q.startRoutine(disablesItsComponent(q, hidden));
    engine().runFrames(3);
    EXPECT_EQ(hidden, 2);
    q.object().setActive(true);
    engine().runFrames(2);
    EXPECT_EQ(hidden, 2);
}

namespace {
// Hook owners for the dispatch: the frame loop calls only the hooks a type has, its own or one
// it inherits from a base between it and Component.
void noteHook(const Component& c, const char* hook) { Probe::journal.push_back(c.object().name() + "." + hook); }
class Ticker : public Component {
public:
    void update() override { noteHook(*this, "update"); }
};
class TickerHeir : public Ticker {};
class LateOnly : public Component {
public:
    void lateUpdate() override { noteHook(*this, "lateUpdate"); }
};
class FixedOnly : public Component {
public:
    void fixedUpdate() override { noteHook(*this, "fixedUpdate"); }
};
class HiddenUpdate : public Component {
    void update() override { noteHook(*this, "update"); }
};

Routine noteEachFrameOf(const Component& c) {
    for (;;) {
        noteHook(c, "routine");
        co_await nextFrame();
    }
}
}  // namespace

TEST_F(FrameLoopTest, OnlyTheHooksATypeHasAreCalled) {
    struct Case {
        const char* type;
        uint8_t hooks, expected;
    };
    for (const Case& c : {Case{"Marker", componentHooks<Marker>(), 0}, Case{"Ticker", componentHooks<Ticker>(), kHookUpdate},
                          Case{"TickerHeir", componentHooks<TickerHeir>(), kHookUpdate},
                          Case{"LateOnly", componentHooks<LateOnly>(), kHookLateUpdate},
                          Case{"HiddenUpdate", componentHooks<HiddenUpdate>(), kHookUpdate},
                          Case{"Probe", componentHooks<Probe>(), kHookUpdate | kHookLateUpdate | kHookFixedUpdate}})
        EXPECT_EQ(c.hooks, c.expected) << c.type;

    auto& r = TypeRegistry::instance();
    r.add<Ticker>("Ticker");
    r.add<TickerHeir>("TickerHeir");
    r.add<LateOnly>("LateOnly");
    r.add<FixedOnly>("FixedOnly");
    r.add<HiddenUpdate>("HiddenUpdate");
    engine().setFixedFrameTime(0.025f);  // one physics step each frame
    engine().createObject("A").addComponent<Ticker>();
    engine().createObject("B").addComponent<LateOnly>();
    engine().createObject("C").addComponent<TickerHeir>();
    engine().createObject("D").addComponent<HiddenUpdate>();
    Marker& e = engine().createObject("E").addComponent<Marker>();
    engine().createObject("F").addComponent<FixedOnly>();
    // A routine on a component without hooks, and one started while its object is inactive.
    e.startRoutine(noteEachFrameOf(e));
    SceneObject& g = engine().createObject("G");
    g.setActive(false);
    Marker& gm = g.addComponent<Marker>();
    gm.startRoutine(noteEachFrameOf(gm));
    engine().tick();
    Probe::journal.clear();
    engine().tick();
    EXPECT_EQ(Probe::entries(), (Lines{"F.fixedUpdate", "A.update", "C.update", "D.update", "E.routine", "B.lateUpdate"}));
    g.setActive(true);
    Probe::journal.clear();
    engine().tick();
    EXPECT_EQ(Probe::entries(), (Lines{"F.fixedUpdate", "A.update", "C.update", "D.update", "E.routine", "G.routine", "B.lateUpdate"}));
}

TEST_F(FrameLoopTest, DelayedCallsAndCancelling) {
    Probe& p = engine().createObject("Caller").addComponent<Probe>();
    p.invoke("Poke", 0.5f);
    EXPECT_TRUE(p.isInvoking("Poke"));
    engine().runFrames(29);
    EXPECT_EQ(p.pokes, 0);
    engine().tick();  // 0.5 s
    EXPECT_EQ(p.pokes, 1);
    EXPECT_FALSE(p.isInvoking("Poke"));
    engine().runFrames(60);
    EXPECT_EQ(p.pokes, 1);  // once

    p.invoke("Poke", 0.1f);
    p.invoke("Poke", 0.2f);
    p.invoke("Boom", 0.1f);
    p.cancelInvoke("Poke");
    EXPECT_FALSE(p.isInvoking("Poke"));
    EXPECT_TRUE(p.isInvoking("Boom"));
    p.cancelInvoke();
    EXPECT_FALSE(p.isInvoking("Boom"));
    engine().runFrames(30);
    EXPECT_EQ(p.pokes, 1);

    // Cancelling one component's calls leaves another's alone.
    Probe& other = engine().createObject("Other").addComponent<Probe>();
    p.invoke("Poke", 0.1f);
    other.invoke("Poke", 0.1f);
    other.cancelInvoke("Poke");
    engine().runFrames(10);
    EXPECT_EQ(p.pokes, 2);
    EXPECT_EQ(other.pokes, 0);

    // A call whose object is gone is dropped.
    other.invoke("Poke", 0.05f);
    engine().destroy(other.object());
    engine().runFrames(10);
    EXPECT_EQ(p.pokes, 2);
}

TEST_F(FrameLoopTest, ButtonHandlersRunBetweenFrames) {
    Probe& p = engine().createObject("Target").addComponent<Probe>();
    engine().tick();
    engine().queueOperation(p, "Poke");
    EXPECT_EQ(p.pokes, 0);
    Probe::journal.clear();
    engine().tick();
    EXPECT_EQ(Probe::entries({"Poke", "update"}), (Lines{"Target.Poke", "Target.update"}));
    // A button on an inactive object does nothing.
    p.object().setActive(false);
    engine().queueOperation(p, "Poke");
    engine().tick();
    EXPECT_EQ(p.pokes, 1);
}

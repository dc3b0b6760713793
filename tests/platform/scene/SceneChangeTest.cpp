#include <gtest/gtest.h>

#include "TestComponents.h"
#include "scene/Assets.h"
#include "time/Time.h"

using Lines = std::vector<std::string>;

class SceneChangeTest : public CoreTest {
protected:
    // Starts each test from the scene "first", already running. The build list is loaded first,
    // for the tests that go by index; the tick lets the new objects start, and clearing the
    // journal afterwards keeps those start-up entries out of what the tests compare.
    void SetUp() override {
        CoreTest::SetUp();
        useContentDir(fixturesDir() / "scene");
        std::string error;
        ASSERT_TRUE(engine().loadBuildList(error)) << error;
        ASSERT_TRUE(engine().loadSceneNow("first", error)) << error;
        engine().tick();
        Probe::journal.clear();
    }
};

TEST_F(SceneChangeTest, ByNameAtTheEndOfTheFrame) {
    Ref<SceneObject> keeper(engine().find("Keeper"));
    Ref<SceneObject> local(engine().find("Local"));
    SceneObject& made = engine().createObject("MadeInCode");
    made.setKeepOnSceneChange(true);
    made.addComponent<Marker>().id = 4;
    Probe::global = 42;
    // The hook is shared by the probes and runs for each of them, so it picks out Local. Asking in
    // the middle of an update shows that the change waits until the frame is done.
    Probe::onUpdate = [&](Probe& p) {
        if (p.object().name() == "Local") engine().loadScene("second");
    };
    engine().tick();
    // The frame finished first (lateUpdate ran), then the old scene closed.
    EXPECT_EQ(Probe::entries({"lateUpdate", "onDisable", "onDestroy", "awake", "onEnable"}),
              (Lines{"Keeper.lateUpdate", "Local.lateUpdate", "Local.onDisable", "Local.onDestroy", "Arrival.awake",
                     "Arrival.onEnable"}));
    EXPECT_EQ(engine().scene().name(), "second");
    EXPECT_EQ(engine().scene().buildIndex(), 1);
    // A Ref turns false once its object is destroyed, so it can be tested here where a plain
    // pointer would dangle.
    EXPECT_FALSE(local);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->getComponent<Probe>()->value, 1);
    EXPECT_TRUE(keeper->getComponent<Probe>()->isActiveAndEnabled());
    EXPECT_EQ(engine().find("MadeInCode")->getComponent<Marker>()->id, 4);
    EXPECT_EQ(Probe::global, 42);  // process-wide fields keep their values
    EXPECT_TRUE(engine().find("Arrival")->getComponent<Probe>()->foundAtAwake);
    // Keeper, MadeInCode and Arrival.
    EXPECT_EQ(engine().liveObjectCount(), 3u);

    // The survivor keeps running without a second start.
    Probe::onUpdate = nullptr;
    Probe::journal.clear();
    engine().tick();
    // Arrival woke at the scene change but starts at its first tick; Keeper, which started long
    // ago, just updates.
    EXPECT_EQ(Probe::entries({"start", "update"}), (Lines{"Arrival.start", "Keeper.update", "Arrival.update"}));
}

TEST_F(SceneChangeTest, ByBuildIndex) {
    engine().loadScene(1);
    EXPECT_EQ(engine().scene().name(), "first");  // not before the frame ends
    engine().tick();
    EXPECT_EQ(engine().scene().name(), "second");
    engine().loadScene(0);
    engine().tick();
    EXPECT_EQ(engine().scene().name(), "first");
    EXPECT_EQ(engine().scene().buildIndex(), 0);
    // Keeper came along twice: the old one survived, the file made a new one.
    EXPECT_EQ(engine().liveObjectCount(), 3u);

    // Neither bad request changes the scene: index 7 is beyond the two scenes of the list, and
    // "missing" has no file. Each is reported once.
    LogCapture log;
    engine().loadScene(7);
    engine().loadScene("missing");
    engine().tick();
    EXPECT_EQ(log.count("No scene at build index 7"), 1);
    EXPECT_EQ(log.count("Scene 'missing' did not load"), 1);
    EXPECT_EQ(engine().scene().name(), "first");
}

TEST_F(SceneChangeTest, InTheBackground) {
    // A scene big enough that building it takes several frames' slices.
    TempDir dir;
    std::string big = R"({"objects": [)";
    for (int i = 0; i < 6000; ++i)
        big += (i ? "," : "") + std::string(R"({"name": "O)") + std::to_string(i) +
               R"(", "position": [1, 2, 3], "components": [{"type": "Marker", "id": 1}, {"type": "Probe", "value": 3}]})";
    big += "]}";
    dir.write("scenes/big.json", big);
    dir.write("build.json", R"({"scenes": ["first", "big"]})");
    dir.write("scenes/first.json", R"({"objects": [{"name": "Local", "components": [{"type": "Probe"}]}]})");
    useContentDir(dir.path());

    auto op = engine().loadSceneAsync("big");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(op->progress, 0.0f);
    std::vector<float> seen;
    int frames = 0;
    Ref<SceneObject> local(engine().find("Local"));
    int localUpdatesDuring = 0;
    const int before = engine().find("Local")->getComponent<Probe>()->updates;
    while (!op->isDone && frames < 10000) {
        engine().tick();
        ++frames;
        seen.push_back(op->progress);
        if (!op->isDone) {
            // The old scene runs on meanwhile, and nothing of the new one is in it yet.
            EXPECT_TRUE(local);
            EXPECT_EQ(engine().find("O0"), nullptr);
            localUpdatesDuring = local->getComponent<Probe>()->updates - before;
        }
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed) << op->error;
    EXPECT_EQ(op->progress, 1.0f);
    // Done, and the old scene runs one frame more: a loading screen gets to say so.
    EXPECT_TRUE(local);
    EXPECT_EQ(engine().scene().name(), "first");
    engine().tick();
    EXPECT_GT(frames, 2);
    EXPECT_EQ(localUpdatesDuring, frames - 1);
    // It really moved: more than one value strictly between 0 and 1, never backwards.
    int between = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i] > 0.0f && seen[i] < 1.0f) ++between;
        if (i > 0) {
            EXPECT_GE(seen[i], seen[i - 1]);
        }
    }
    EXPECT_GE(between, 2) << testing::PrintToString(seen);
    EXPECT_EQ(engine().scene().name(), "big");
    EXPECT_EQ(engine().liveObjectCount(), 6000u + 1u);  // with the Keeper of the first scene
    EXPECT_FALSE(local);
}

// The failure arrives through the operation, not the call: isDone and failed are both set, so a
// caller waiting on isDone doesn't wait forever. The message names the file and is logged once.
TEST_F(SceneChangeTest, BackgroundLoadThatFails) {
    LogCapture log;
    auto op = engine().loadSceneAsync("nowhere");
    for (int i = 0; i < 5 && !op->isDone; ++i) engine().tick();
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_NE(op->error.find("scenes/nowhere.json"), std::string::npos) << op->error;
    EXPECT_EQ(engine().scene().name(), "first");
    EXPECT_EQ(log.count("scenes/nowhere.json"), 1);
}

// A newer request wins over a background load still under way. The operation outlives its
// cancelled load, so the caller can still read the outcome from it.
TEST_F(SceneChangeTest, ALaterLoadOvertakesABackgroundOne) {
    auto op = engine().loadSceneAsync("second");
    engine().loadScene("first");
    engine().tick();
    // The waiting caller hears that its load will not happen.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(engine().scene().name(), "first");
}

#include "input/Input.h"
#include "input/InputInjector.h"
#include "input/InputSystem.h"

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "app/PlatformModules.h"
#include "app/SdlEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using P = TouchPhase;

// One expected record: finger, phase, position, delta.
struct Rec {
    int finger;
    P phase;
    Vec2 pos;
    // Left out in rows where the finger has not moved since the frame before, such as those for
    // Began and Stationary.
    Vec2 delta{0.0f};
};

// There is no default branch: a value outside the five listed falls through to the "?" below.
std::string phaseName(P p) {
    switch (p) {
    case P::Began: return "Began";
    case P::Moved: return "Moved";
    case P::Stationary: return "Stationary";
    case P::Ended: return "Ended";
    case P::Canceled: return "Canceled";
    }
    return "?";
}

// Puts the records of a frame on one line, so a failed check shows what the other fingers did too.
std::string describe(const std::vector<Touch>& ts) {
    std::string s;
    for (const auto& t : ts)
        s += "{" + std::to_string(t.fingerId) + " " + phaseName(t.phase) + " (" + std::to_string(t.position.x) + "," +
             std::to_string(t.position.y) + ") d(" + std::to_string(t.deltaPosition.x) + "," +
             std::to_string(t.deltaPosition.y) + ")} ";
    return s;
}

// The order of the records counts, not just their content. A wrong number of records ends this
// function before the loop can index past the end, but only this function: the script goes on with
// its next frame. Positions are compared exactly, which works because the scripts use whole
// numbers that a float holds without rounding.
void expectRecords(const std::vector<Rec>& want, int frame) {
    const auto& got = Input::touches();
    ASSERT_EQ(got.size(), want.size()) << "frame " << frame << ": " << describe(got);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].fingerId, want[i].finger) << "frame " << frame << ": " << describe(got);
        EXPECT_EQ(got[i].phase, want[i].phase) << "frame " << frame << ": " << describe(got);
        EXPECT_EQ(got[i].position, want[i].pos) << "frame " << frame << ": " << describe(got);
        EXPECT_EQ(got[i].deltaPosition, want[i].delta) << "frame " << frame << ": " << describe(got);
    }
    EXPECT_EQ(Input::touchCount(), static_cast<int>(want.size()));
}

// A frame of a script: what is injected before it, what it must report.
struct Step {
    // May be empty, written as nullptr in the scripts, for a frame in which nothing new arrives.
    std::function<void()> inject;
    std::vector<Rec> expect;
};

// The fixed frame time keeps a tick at 1/60 s however fast the test runs. Input is installed
// before any test body ticks the engine.
class InputTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        engine.setFixedFrameTime(1.0f / 60.0f);
        installInput(engine, AppOptions{});
    }
    // State carries over from step to step: a finger put down in one step stays down until a later
    // step lifts or cancels it, so steps can't be reordered or removed on their own. The frame
    // number in a failure is the index of the step, counted from 0.
    void runScript(const std::vector<Step>& steps) {
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].inject) steps[i].inject();
            engine.tick();
            expectRecords(steps[i].expect, static_cast<int>(i));
        }
    }
};

using I = InputInjector;

TEST_F(InputTest, ScriptedDragGoesThroughEveryPhaseOnce) {
    runScript({
        {[] { I::touchDown(0, {100, 200}); }, {{0, P::Began, {100, 200}}}},
        {[] { I::touchMove(0, {110, 190}); }, {{0, P::Moved, {110, 190}, {10, -10}}}},
        {nullptr, {{0, P::Stationary, {110, 190}}}},
        // two moves in one frame make one record with the whole movement
        {[] { I::touchMove(0, {120, 190}); I::touchMove(0, {150, 180}); }, {{0, P::Moved, {150, 180}, {40, -10}}}},
        // out and back within a frame: it did not move
        {[] { I::touchMove(0, {160, 180}); I::touchMove(0, {150, 180}); }, {{0, P::Stationary, {150, 180}}}},
        {[] { I::touchUp(0, {155, 180}); }, {{0, P::Ended, {155, 180}, {5, 0}}}},
        {nullptr, {}},
        // a move and the lift in one frame: the move shows first, the lift the frame after
        {[] { I::touchDown(1, {10, 10}); }, {{1, P::Began, {10, 10}}}},
        {[] { I::touchMove(1, {40, 10}); I::touchUp(1, {40, 10}); }, {{1, P::Moved, {40, 10}, {30, 0}}}},
        {nullptr, {{1, P::Ended, {40, 10}}}},
        {nullptr, {}},
    });
}

// Records stay in the order the fingers went down, not in order of id: finger 3 comes before
// finger 1, and keeps its place in the frame where it ends.
TEST_F(InputTest, TwoFingersKeepTheirOrderAndPhases) {
    runScript({
        {[] { I::touchDown(3, {10, 10}); }, {{3, P::Began, {10, 10}}}},
        {[] { I::touchDown(1, {300, 400}); I::touchMove(3, {20, 10}); },
         {{3, P::Moved, {20, 10}, {10, 0}}, {1, P::Began, {300, 400}}}},
        {[] { I::touchUp(3, {20, 10}); I::touchMove(1, {300, 500}); },
         {{3, P::Ended, {20, 10}}, {1, P::Moved, {300, 500}, {0, 100}}}},
        {nullptr, {{1, P::Stationary, {300, 500}}}},
        {[] { I::touchUp(1, {300, 500}); }, {{1, P::Ended, {300, 500}}}},
        {nullptr, {}},
    });
}

// A cancel brings no position, so the record takes the one from the move before it in the same
// frame: (50, 60) to (70, 60), a delta of (20, 0).
TEST_F(InputTest, CancelledTouchShowsOnceAtItsLastPosition) {
    runScript({
        {[] { I::touchDown(0, {50, 60}); }, {{0, P::Began, {50, 60}}}},
        {[] { I::touchMove(0, {70, 60}); I::touchCancel(0); }, {{0, P::Canceled, {70, 60}, {20, 0}}}},
        {nullptr, {}},
        // a late move or lift of the cancelled finger is ignored
        {[] { I::touchMove(0, {80, 60}); I::touchUp(0, {80, 60}); }, {}},
    });
}

TEST_F(InputTest, ShortEventsWaitForTheNextFrameInsteadOfBeingLost) {
    runScript({
        // down and move in one frame: Began where it landed, the move in the next frame
        {[] { I::touchDown(0, {10, 10}); I::touchMove(0, {30, 10}); }, {{0, P::Began, {10, 10}}}},
        {nullptr, {{0, P::Moved, {30, 10}, {20, 0}}}},
        {[] { I::touchUp(0, {30, 10}); I::touchDown(0, {200, 200}); }, {{0, P::Ended, {30, 10}}}},
        {nullptr, {{0, P::Began, {200, 200}}}},
        {[] { I::touchUp(0, {200, 200}); }, {{0, P::Ended, {200, 200}}}},
        // a tap inside one frame: Began, then Ended the frame after
        {[] { I::touchDown(2, {5, 5}); I::touchUp(2, {6, 5}); }, {{2, P::Began, {5, 5}}}},
        {nullptr, {{2, P::Ended, {6, 5}, {1, 0}}}},
        {nullptr, {}},
        // a second down without a lift cancels the lost touch and starts again
        {[] { I::touchDown(4, {1, 1}); }, {{4, P::Began, {1, 1}}}},
        {[] { I::touchDown(4, {9, 9}); }, {{4, P::Canceled, {1, 1}}}},
        {nullptr, {{4, P::Began, {9, 9}}}},
    });
}

// A quick swipe's down, move and up, however they fall over the frames (each frame's events
// injected together, then idle frames): the touch reads the same every time.
TEST_F(InputTest, EverySplitOfAQuickSwipeReadsTheSame) {
    const std::vector<std::function<void()>> events = {
        [] { I::touchDown(0, {100, 300}); },
        [] { I::touchMove(0, {130, 300}); },
        [] { I::touchMove(0, {160, 310}); },
        [] { I::touchUp(0, {160, 310}); },
    };
    // How many events each frame takes, in order.
    const std::vector<std::vector<int>> splits = {
        {1, 1, 1, 1}, {1, 2, 1}, {1, 3}, {2, 1, 1}, {2, 2}, {3, 1}, {4}, {1, 1, 2}, {1, 0, 2, 0, 1},
    };
    const std::vector<Rec> want = {
        {0, P::Began, {100, 300}},
        {0, P::Moved, {160, 310}, {60, 10}},
        {0, P::Ended, {160, 310}},
    };
    for (const auto& split : splits) {
        std::string name;
        for (int n : split) name += std::to_string(n);
        SCOPED_TRACE(name);
        std::vector<Rec> got;
        size_t next = 0;
        for (size_t frame = 0; frame < split.size() + 4; ++frame) {
            for (int k = 0; frame < split.size() && k < split[frame]; ++k) events[next++]();
            engine.tick();
            for (const Touch& t : Input::touches())
                if (t.phase != P::Stationary) got.push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
        }
        // Moves spread over frames show as several Moved records: fold them as a reader of
        // the whole touch would.
        std::vector<Rec> folded;
        for (const Rec& r : got) {
            if (!folded.empty() && folded.back().phase == P::Moved && r.phase == P::Moved) {
                folded.back().pos = r.pos;
                folded.back().delta = folded.back().delta + r.delta;
            } else {
                folded.push_back(r);
            }
        }
        ASSERT_EQ(folded.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(folded[i].phase, want[i].phase) << i;
            EXPECT_EQ(folded[i].pos, want[i].pos) << i;
            EXPECT_EQ(folded[i].delta, want[i].delta) << i;
        }
        EXPECT_EQ(got.front().phase, P::Began) << "the first record is where the finger landed";
    }
}

// getKey stays true while the key is held; getKeyDown and getKeyUp mark the frame of the change.
TEST_F(InputTest, KeysAreHeldBetweenDownAndUpAndAQuickTapIsSeen) {
    I::keyDown(Key::A);
    engine.tick();
    EXPECT_TRUE(Input::getKey(Key::A));
    EXPECT_TRUE(Input::getKeyDown(Key::A));
    EXPECT_FALSE(Input::getKey(Key::D));
    engine.tick();
    EXPECT_TRUE(Input::getKey(Key::A));
    EXPECT_FALSE(Input::getKeyDown(Key::A));
    I::keyUp(Key::A);
    engine.tick();
    EXPECT_FALSE(Input::getKey(Key::A));
    EXPECT_TRUE(Input::getKeyUp(Key::A));

    // The release is put off by a frame, like the lift of a quick tap, so getKeyUp comes true on
    // the second tick and not together with the press.
    I::keyDown(Key::W);
    I::keyUp(Key::W);
    engine.tick();
    EXPECT_TRUE(Input::getKey(Key::W)) << "a press shorter than a frame still holds the key for one frame";
    engine.tick();
    EXPECT_FALSE(Input::getKey(Key::W));
    EXPECT_TRUE(Input::getKeyUp(Key::W));
}

TEST_F(InputTest, GetTouchOutsideTheListThrows) {
    engine.tick();
    EXPECT_THROW(Input::getTouch(0), std::out_of_range);
    I::touchDown(0, {1, 1});
    engine.tick();
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    // Tried while a finger is down, so the throw is due to the negative index and not to an empty
    // list.
    EXPECT_THROW(Input::getTouch(-1), std::out_of_range);
}

// The real SDL path on the dummy video driver: events pushed into SDL's queue are polled by
// the input system at the start of the frame.
class SdlInputTest : public InputTest {
protected:
    // The order matters. SDL picks its video driver during SDL_Init, so the variable has to be set
    // before it, and it replaces any value from outside. Input is installed last, with SDL's video
    // already running.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        InputTest::SetUp();
    }
    // The fixture's members are destroyed after TearDown, so the engine outlives SDL here.
    void TearDown() override { SDL_Quit(); }

    // What SDL sends for a left-button mouse drag when mouse-to-touch is on: finger 0 of the
    // mouse's touch device, coordinates 0 to 1 of the window, y down.
    static void pushFinger(Uint32 type, float x, float y, SDL_FingerID finger = 0, SDL_TouchID device = SDL_MOUSE_TOUCHID) {
        // The braces zero the fields not set below. SDL_PushEvent copies the event into the queue
        // and returns 1 only if it was queued; an event dropped by a filter gives 0 and fails here
        // as well.
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Takes whole window pixels with y down, unlike pushFinger, which takes fractions of the
    // window.
    static void pushMouseButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Only the scancode is filled in, so a key has to be recognised by its place on the keyboard
    // and not by the character it types.
    static void pushKey(Uint32 type, SDL_Scancode sc) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
};

// With the first hint on, a mouse drag arrives as finger events and needs no handling of its own.
// With the second off, a real finger does not come back a second time as mouse events.
TEST_F(SdlInputTest, InstallSetsTheMouseAsOneTouchAndNoTouchAsMouse) {
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "1");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

TEST_F(SdlInputTest, MouseDragGivesTheSameRecordsAsInjectedTouches) {
    const Vec2 screen = Input::screenSize();
    // The 720 and -240 checked at the end are worked out from this size.
    ASSERT_EQ(screen, Vec2(540, 960));
    // The drag, in window fractions with y down, and the same drag in pixels with y up.
    const std::vector<Vec2> path = {{0.5f, 0.25f}, {0.6f, 0.25f}, {0.6f, 0.5f}, {0.6f, 0.5f}};
    // The first point, (0.5, 0.25), becomes (270, 720): half of 540, and three quarters of 960
    // because y is turned over.
    auto pixels = [&](Vec2 f) { return Vec2(f.x * screen.x, (1.0f - f.y) * screen.y); };

    std::vector<std::vector<Touch>> viaSdl, viaInjector;
    for (int run = 0; run < 2; ++run) {
        auto& out = run == 0 ? viaSdl : viaInjector;
        // Runs one past the last point: four frames for the points and a fifth for the lift.
        for (size_t i = 0; i <= path.size(); ++i) {
            if (run == 0) {
                // mouse events arrive too; they must not become touches of their own
                if (i == 0) pushMouseButton(SDL_MOUSEBUTTONDOWN, 270, 240);
                if (i == 0) pushFinger(SDL_FINGERDOWN, path[0].x, path[0].y);
                else if (i < path.size()) pushFinger(SDL_FINGERMOTION, path[i].x, path[i].y);
                else pushFinger(SDL_FINGERUP, path.back().x, path.back().y);
            } else {
                if (i == 0) I::touchDown(0, pixels(path[0]));
                else if (i < path.size()) I::touchMove(0, pixels(path[i]));
                else I::touchUp(0, pixels(path.back()));
            }
            engine.tick();
            out.push_back(Input::touches());
        }
        // One more frame drops the ended touch, so the second run starts with no fingers down.
        engine.tick();
        EXPECT_EQ(Input::touchCount(), 0);
    }

    ASSERT_EQ(viaSdl.size(), viaInjector.size());
    // The last two points of the path are equal, which makes the fourth frame Stationary.
    const std::vector<P> phases = {P::Began, P::Moved, P::Moved, P::Stationary, P::Ended};
    for (size_t f = 0; f < viaSdl.size(); ++f) {
        // Exactly one record also shows that the mouse press pushed at the same spot, (270, 240)
        // in window pixels, added no touch.
        ASSERT_EQ(viaSdl[f].size(), 1u) << "frame " << f << ": " << describe(viaSdl[f]);
        ASSERT_EQ(viaInjector[f].size(), 1u) << "frame " << f;
        const Touch& a = viaSdl[f][0];
        const Touch& b = viaInjector[f][0];
        EXPECT_EQ(a.phase, phases[f]) << "frame " << f;
        EXPECT_EQ(a.phase, b.phase) << "frame " << f;
        EXPECT_EQ(a.fingerId, b.fingerId) << "frame " << f;
        // The two ways may round differently on their path to pixels, so they are compared with a
        // small tolerance.
        EXPECT_NEAR(a.position.x, b.position.x, 1e-3f) << "frame " << f;
        EXPECT_NEAR(a.position.y, b.position.y, 1e-3f) << "frame " << f;
        EXPECT_NEAR(a.deltaPosition.y, b.deltaPosition.y, 1e-3f) << "frame " << f;
    }
    // y is flipped: the first point is a quarter down the window, so three quarters up.
    EXPECT_NEAR(viaSdl[0][0].position.y, 720.0f, 1e-3f);
    // From a quarter to half way down the window: 480 - 720 = -240.
    EXPECT_NEAR(viaSdl[2][0].deltaPosition.y, -240.0f, 1e-3f) << "moving down the window is negative y";
}

TEST_F(SdlInputTest, FingersOfTwoDevicesGetSmallDistinctIds) {
    // SDL's finger ids can be any large number. The game sees small ones given out in order of
    // arrival, so 987654321 becomes 0 and 12 becomes 1.
    pushFinger(SDL_FINGERDOWN, 0.1f, 0.1f, 987654321, 7);
    pushFinger(SDL_FINGERDOWN, 0.9f, 0.9f, 12, 8);
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    pushFinger(SDL_FINGERUP, 0.1f, 0.1f, 987654321, 7);
    engine.tick();
    // The first tick reports the finger as Ended, the second no longer lists it, so its id is free
    // before the next finger lands.
    engine.tick();
    // the freed id is handed out again, the held finger keeps its own
    pushFinger(SDL_FINGERDOWN, 0.5f, 0.5f, 5, 7);
    engine.tick();
    ASSERT_EQ(Input::touchCount(), 2);
    // The held finger went down earlier and so comes first in the list, although its id is the
    // higher one.
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    EXPECT_EQ(Input::getTouch(0).phase, P::Stationary);
    EXPECT_EQ(Input::getTouch(1).fingerId, 0);
    EXPECT_EQ(Input::getTouch(1).phase, P::Began);
}

TEST_F(SdlInputTest, KeysQuitAndListenersComeThroughTheQueue) {
    int seen = 0;
    // The listener gets the raw SDL events beside Input, not instead of it: both key presses are
    // counted and both keys read as held.
    const int id = SdlEvents::addListener([&](const SDL_Event& e) {
        if (e.type == SDL_KEYDOWN) ++seen;
    });
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    engine.tick();
    EXPECT_TRUE(Input::getKey(Key::D));
    EXPECT_TRUE(Input::getKey(Key::Left));
    EXPECT_FALSE(Input::getKey(Key::A));
    EXPECT_EQ(seen, 2);
    // The listener refers to the local `seen`, so it must be gone before this test returns.
    SdlEvents::removeListener(id);

    // A quit event only raises a flag, during the tick that polls it; tick() itself returns as
    // usual.
    EXPECT_FALSE(engine.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.tick();
    EXPECT_TRUE(engine.quitRequested());
}

// Once the focus is gone, the release of a key may go to another window, and without this rule S
// would stay held. The finger ends as Canceled rather than Ended, so it can be told apart from a
// real lift.
TEST_F(SdlInputTest, LosingFocusLetsGoOfKeysAndCancelsFingers) {
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_S);
    pushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
    engine.tick();
    ASSERT_TRUE(Input::getKey(Key::S));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    engine.tick();
    EXPECT_FALSE(Input::getKey(Key::S));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, P::Canceled);
}

}  // namespace

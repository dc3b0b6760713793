// Rebinding the run's controls: a new key works and the old one no longer does, a clash is
// refused with a message, the defaults come back, and the file survives damage.
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "input/InputInjector.h"
#include "input/KeyBindings.h"

namespace {

class KeyBindingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installInput(engine(), AppOptions{});
    }
    // Presses k for one frame and reads whether a is triggered under b in that frame. The answer
    // is kept before the key goes up, and the second frame lets the release be taken in, so the
    // next call begins with k no longer held.
    bool held(Key k, Action a, const KeyBindings& b) {
        InputInjector::keyDown(k);
        engine().runFrames(1);
        const bool on = b.triggered(a);
        InputInjector::keyUp(k);
        engine().runFrames(1);
        return on;
    }
};

TEST_F(KeyBindingsTest, RebindingTable) {
    KeyBindings b;
    struct Case {
        Action action;
        size_t slot;
        Key key;
        const char* message;  // "" when taken
    };
    // The rows run in order on one KeyBindings, so later rows lean on earlier ones: Pause is
    // refused Tab because the row before gave Tab to Roll, and the last row repeats the first.
    const Case cases[] = {
        {Action::Jump, 0, Key::Space, ""},                  // W gives way to Space
        {Action::Left, 0, Key::D, "D is already right"},    // a clash
        {Action::Roll, 9, Key::Tab, ""},                    // past the end: one more key
        {Action::Pause, 0, Key::Tab, "Tab is already roll"},
        {Action::Jump, 0, Key::Space, ""},                  // the same again changes nothing
    };
    for (const Case& c : cases) EXPECT_EQ(b.rebind(c.action, c.slot, c.key), c.message) << static_cast<int>(c.key);
    // The refused rebind must leave both sides alone: D still triggers Right and does not trigger
    // Left.
    EXPECT_TRUE(held(Key::Space, Action::Jump, b));
    EXPECT_FALSE(held(Key::W, Action::Jump, b));
    EXPECT_TRUE(held(Key::D, Action::Right, b));
    EXPECT_FALSE(held(Key::D, Action::Left, b));
    EXPECT_TRUE(held(Key::Tab, Action::Roll, b));
    b.resetToDefaults();
    EXPECT_TRUE(held(Key::W, Action::Jump, b));
    EXPECT_FALSE(held(Key::Space, Action::Jump, b));
    EXPECT_FALSE(held(Key::Tab, Action::Roll, b));
}

TEST_F(KeyBindingsTest, AHeldPadButtonActsOnceAHeldKeyEveryFrame) {
    KeyBindings b;
    // Each pair is a key and the number of frames, out of five held, in which Left must trigger: 1
    // for the pad button and the stick, 5 for the keyboard key.
    for (const auto& [k, frames] : {std::pair{Key::PadLeft, 1}, std::pair{Key::StickLeft, 1}, std::pair{Key::A, 5}}) {
        InputInjector::keyDown(k);
        int acted = 0;
        for (int i = 0; i < 5; ++i) {
            engine().runFrames(1);
            acted += b.triggered(Action::Left);
        }
        EXPECT_EQ(acted, frames) << KeyBindings::keyName(k);
        // The release gets a frame of its own, because all three keys trigger the same action and
        // a key still held would be counted for the next one.
        InputInjector::keyUp(k);
        engine().runFrames(1);
    }
}

TEST_F(KeyBindingsTest, TheFileKeepsTheBindingsAndADamagedOneGivesTheDefaults) {
    TempDir dir;
    const auto file = dir.path() / KeyBindings::kFileName;
    KeyBindings b;
    // Left gets a key that is not its default, so the fresh object below can match only if load
    // really reads the file.
    ASSERT_EQ(b.rebind(Action::Left, 0, Key::Space), "");
    ASSERT_TRUE(b.save(file));
    KeyBindings read;
    read.load(file);
    EXPECT_EQ(read.keys(Action::Left), b.keys(Action::Left));
    EXPECT_EQ(read.toText(), b.toText());
    struct Damage {
        const char* text;
        const char* said;
    };
    // Each text is damaged in one way: a key name that does not exist, a line without an equals
    // sign, one key given to two actions, bytes that are not text, and a file that leaves out an
    // action.
    for (const Damage& d : {Damage{"left = A, Nothing\n", "unknown key 'Nothing'"}, Damage{"left A\n", "no \"=\""},
                            Damage{"left = A\nright = A\n", "A is bound twice"}, Damage{"\xff\xfe", "no \"=\""},
                            Damage{"left = A\nright = D\njump = W\nroll = S\n", "no line for 'pause'"}}) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before load opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d.text;
        LogCapture log;
        KeyBindings k;
        // Rebinding first gives load something to undo; on an untouched object the defaults would
        // be there even if load did nothing.
        ASSERT_EQ(k.rebind(Action::Left, 0, Key::Space), "");
        k.load(file);
        EXPECT_EQ(k.keys(Action::Left), KeyBindings::defaults(Action::Left)) << d.text;
        EXPECT_EQ(log.count(d.said), 1) << d.text;
        EXPECT_EQ(log.count("the default controls are used"), 1) << d.text;
    }
    std::filesystem::remove(file);
    LogCapture quiet;
    KeyBindings none;
    none.load(file);  // never rebound: the defaults, nothing said
    EXPECT_EQ(none.keys(Action::Jump), KeyBindings::defaults(Action::Jump));
    EXPECT_EQ(quiet.count("controls"), 0);
}

}  // namespace

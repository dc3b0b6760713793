/*
 * Runs the UI through a real engine without a window: a scene is loaded from a fixture, touches
 * are injected, frames are ticked, and the results are read from the components, from computed
 * rectangles or from the recorded draw commands. Touch positions have y up while rectangles have y
 * down, so touches go through one converting helper. A press takes effect a frame after the
 * release that made it, so tests tick once more before they look at its result.
 */
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "lang/Lang.h"
#include "scene/GuiPainter.h"
#include "scene/TypeRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

// The operations the fixture's buttons are bound to, and an onGui hook.
class UiTestCounter : public Component {
public:
    // One bump and one bumpTen make 11, so the total tells which of a button's two operations ran.
    int bumps = 0;
    // Off by default, so the hook adds no commands to tests that look at the canvas alone.
    bool drawGui = false;
    bool throwInGui = false;
    Vec2 guiScreen{0.0f};
    void bump() { ++bumps; }
    void bumpTen() { bumps += 10; }
    void onGui(GuiPainter& p) override {
        if (!drawGui) return;
        // Noted before the possible throw and before drawing, so the size shows that the hook ran
        // even when nothing is recorded.
        guiScreen = p.screenSize();
        if (throwInGui) throw std::runtime_error("gui failed");
        p.drawTexture(Rect{0, 0, guiScreen.x, guiScreen.y}, nullptr, Vec4(0, 0, 0, 1));
        p.label(Rect{guiScreen.x / 2 - 20, 635, 512, 30}, "Loading...", 30);
    }
};

namespace {

const Rect kPlay{170, 430, 200, 100};  // the Play button at 540 x 960

// Pixels from the top-left (as rectangles read) to a touch position (y up).
Vec2 touchAt(float x, float yFromTop) { return {x, Input::screenSize().y - yFromTop}; }

// Each test gets a fresh engine holding the fixture scene, already one frame old and with
// recording on.
class UiTest : public EngineFixture {
protected:
    // Belongs to the scene's Game object; the fixture only borrows it.
    UiTestCounter* counter = nullptr;
    UiSystem* ui = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        registerUiTypes();
        // The names given here are the ones scene files use to bind buttons and set fields, so the
        // type has to be registered before the scene is loaded.
        TypeRegistry::instance()
            .add<UiTestCounter>("UiTestCounter")
            .field("drawGui", &UiTestCounter::drawGui)
            .op("bump", &UiTestCounter::bump)
            .op("bumpTen", &UiTestCounter::bumpTen);
        installInput(engine(), AppOptions{});
        installUi(engine(), AppOptions{});
        ui = engine().system<UiSystem>();
        // Headless frames record nothing unless asked, and drawnBy would then find no command.
        ui->recordPaint(true);
        std::ifstream in(fixturesDir() / "ui" / "controls.json");
        std::stringstream text;
        text << in.rdbuf();
        loadSceneText(text.str(), "ui/controls.json");
        counter = engine().find("Game")->getComponent<UiTestCounter>();
        ASSERT_NE(counter, nullptr);
        // This frame is also the first one recorded; a test may read its commands without ticking
        // first.
        engine().tick();  // starts the components
    }
    // Throws on a wrong path, so the test fails with the path in its message instead of
    // dereferencing null.
    SceneObject& obj(const std::string& path) {
        SceneObject* o = engine().find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Press and release go into separate frames, so the button is seen held in between. An
    // operation started by the release is still waiting when this returns: tick again before
    // checking its effect.
    void tap(Vec2 down, Vec2 up) {
        InputInjector::touchDown(0, down);
        engine().tick();
        InputInjector::touchUp(0, up);
        engine().tick();
    }
    // Gives the first command the component made in the latest recorded frame, or null if it drew
    // nothing. The pointer leads into the recorded list, so ask again after a tick rather than
    // keep it.
    const UiDrawCommand* drawnBy(const Component* c) const {
        for (const auto& cmd : ui->recorded())
            if (cmd.source == c) return &cmd;
        return nullptr;
    }
};

void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST_F(UiTest, TapOnAButtonRunsItsOperationsBetweenFrames) {
    InputInjector::touchDown(0, touchAt(200, 450));
    engine().tick();
    EXPECT_TRUE(obj("Canvas/Play").getComponent<Button>()->held());
    // Another point of the same button, which spans 170..370 by 430..530: a finger that slides
    // within it still taps.
    InputInjector::touchUp(0, touchAt(360, 520));
    engine().tick();
    EXPECT_EQ(counter->bumps, 0) << "handlers wait for the end of the frame";
    EXPECT_TRUE(obj("Canvas/Corner").activeSelf());
    engine().tick();
    EXPECT_EQ(counter->bumps, 11) << "main operation and the extra call";
    EXPECT_FALSE(obj("Canvas/Corner").activeSelf()) << "hide list";
    EXPECT_TRUE(obj("Canvas/Note").activeSelf()) << "show list";
}

TEST_F(UiTest, ATapMustBeginAndEndOnTheButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
    };
    const Case cases[] = {
        {"began outside, ended inside", touchAt(100, 450), touchAt(200, 450)},
        {"began inside, ended outside", touchAt(200, 450), touchAt(200, 600)},
        {"missed entirely", touchAt(10, 10), touchAt(12, 10)},
    };
    for (const auto& c : cases) {
        tap(c.down, c.up);
        // Lets any waiting operation run. Without this frame a wrongly accepted tap would not be
        // counted yet, and the check would pass for the wrong reason.
        engine().tick();
        EXPECT_EQ(counter->bumps, 0) << c.what;
    }
    InputInjector::touchDown(0, touchAt(200, 450));
    engine().tick();
    InputInjector::touchCancel(0);
    engine().tick();
    // The first tick takes in the cancel; this second one would run an operation if the cancel had
    // queued it.
    engine().tick();
    EXPECT_EQ(counter->bumps, 0) << "a cancelled touch presses nothing";
}

TEST_F(UiTest, HiddenOrCoveredButtonsDoNothing) {
    SceneObject& play = obj("Canvas/Play");
    play.setActive(false);
    tap(touchAt(270, 480), touchAt(270, 480));
    // A press by object obeys the same rule as a touch: a hidden button refuses it and says so
    // through the return value.
    EXPECT_FALSE(UiSystem::pressButton(play));
    engine().tick();
    EXPECT_EQ(counter->bumps, 0);
    EXPECT_EQ(drawnBy(play.getComponent<Image>()), nullptr) << "hidden means not drawn";

    play.setActive(true);
    obj("Canvas/Overlay").setActive(true);  // a picture over the whole screen takes the touch
    tap(touchAt(270, 480), touchAt(270, 480));
    engine().tick();
    EXPECT_EQ(counter->bumps, 0);

    obj("Canvas/Overlay").setActive(false);
    play.getComponent<Button>()->interactable = false;
    tap(touchAt(270, 480), touchAt(270, 480));
    EXPECT_FALSE(UiSystem::pressButton(play));
    engine().tick();
    EXPECT_EQ(counter->bumps, 0);

    play.getComponent<Button>()->interactable = true;
    // True means the press was accepted, not that it has run; the operations follow in the next
    // tick. The total of 11 also shows that none of the refused attempts above was kept for later.
    EXPECT_TRUE(UiSystem::pressButton(play));
    engine().tick();
    EXPECT_EQ(counter->bumps, 11) << "pressed by its object";
}

TEST_F(UiTest, ASliderFollowsTheTouchThatBeganOnIt) {
    Slider& s = *obj("Canvas/Volume").getComponent<Slider>();
    expectRect(UiRect::rectOf(obj("Canvas/Volume")), Rect{20, 820, 500, 40});
    EXPECT_FLOAT_EQ(s.value, 2.0f);

    // The bar runs from x 20 to 520 and its values from 0 to 10, so x 270 is (270 - 20) / 500 =
    // 0.5 of the way, value 5. In the same way 395 gives 7.5.
    InputInjector::touchDown(0, touchAt(270, 840));
    engine().tick();
    EXPECT_FLOAT_EQ(s.value, 5.0f) << "jumps to where it was touched";
    InputInjector::touchMove(0, touchAt(395, 700));  // the finger may leave the bar vertically
    engine().tick();
    EXPECT_FLOAT_EQ(s.value, 7.5f);
    InputInjector::touchMove(0, touchAt(1000, 840));
    engine().tick();
    EXPECT_FLOAT_EQ(s.value, 10.0f) << "clamped to the range";
    InputInjector::touchUp(0, touchAt(1000, 840));
    engine().tick();

    // Finger 1 goes down at y 300, off the slider. Crossing the bar afterwards must not move it,
    // because a slider belongs to the touch that began on it.
    InputInjector::touchDown(1, touchAt(270, 300));  // begins elsewhere, then crosses the slider
    engine().tick();
    InputInjector::touchMove(1, touchAt(100, 840));
    engine().tick();
    EXPECT_FLOAT_EQ(s.value, 10.0f);

    s.setValue(100.0f);
    EXPECT_FLOAT_EQ(s.value, 10.0f) << "setValue keeps the range";
    s.wholeNumbers = true;
    s.setValue(3.4f);
    EXPECT_FLOAT_EQ(s.value, 3.0f);
}

TEST_F(UiTest, AnchorsKeepTheirPlaceInPortraitAndLandscape) {
    SceneObject& corner = obj("Canvas/Corner");
    SceneObject& volume = obj("Canvas/Volume");
    // A canvas without a reference resolution lays out in pixels.
    expectRect(UiRect::rectOf(corner), Rect{430, 10, 100, 50});
    Input::setScreenSize({1280, 720});
    // No tick in between: rectOf works from the current screen size. The corner keeps its inset of
    // 10 from the right edge: 1280 - 10 - 100 = 1170.
    expectRect(UiRect::rectOf(corner), Rect{1170, 10, 100, 50});
    expectRect(UiRect::rectOf(volume), Rect{20, 580, 1240, 40});
    expectRect(UiRect::rectOf(obj("Canvas/Play")), Rect{540, 310, 200, 100});

    // Scaled to a 540 x 960 design: 1280 x 720 gives sqrt(1280/540 * 720/960) pixels per unit.
    Canvas& canvas = *obj("Canvas").getComponent<Canvas>();
    canvas.referenceResolution = {540, 960};
    const float s = std::sqrt(1280.0f / 540.0f * 0.75f);
    // The scale s is about 1.333 here, and the inset grows with the size: 110 units from the right
    // edge become about 147 pixels.
    expectRect(UiRect::rectOf(corner), Rect{1280 - 110 * s, 10 * s, 100 * s, 50 * s});
    Input::setScreenSize({1080, 1920});
    expectRect(UiRect::rectOf(corner), Rect{860, 20, 200, 100});
    // The button is hit where it is drawn.
    engine().tick();
    // The middle of the enlarged button. At 540 x 960 the button ended at x 370, so a hit test
    // against the old layout would miss this point.
    tap(touchAt(540, 960), touchAt(540, 960));
    engine().tick();
    EXPECT_EQ(counter->bumps, 11);
}

// The frame lays every object out from its parent's box once; each must land where its own
// rectangle says, a canvas nested at another scale included.
TEST_F(UiTest, EachObjectIsDrawnWhereItsRectangleSays) {
    auto inner = std::make_unique<SceneObject>("Inner");
    // A design twice the outer one's gives the nested canvas a scale of its own, so a badge laid
    // out with the outer scale would land elsewhere.
    inner->addComponent<Canvas>().referenceResolution = {1080, 1920};
    auto badge = std::make_unique<SceneObject>("Badge");
    auto& r = badge->addComponent<UiRect>();
    r.anchorMin = r.anchorMax = Vec2(1, 0);
    r.pivot = Vec2(1, 0);
    r.anchoredPosition = Vec2(-30, 40);
    r.sizeDelta = Vec2(120, 60);
    // The badge has to join Inner before Inner is moved into the scene, since the local pointer is
    // empty after that move.
    inner->addChild(std::move(badge));
    obj("Canvas/Play").addChild(std::move(inner));
    for (Vec2 screen : {Vec2(540, 960), Vec2(1280, 720)}) {
        // A zero design size means plain pixels, so both the scaled and the unscaled canvas are
        // tried on each screen.
        for (Vec2 design : {Vec2(0), Vec2(540, 960)}) {
            Input::setScreenSize(screen);
            obj("Canvas").getComponent<Canvas>()->referenceResolution = design;
            const auto all = ui->elements();
            // Keeps the loop below from passing on an empty or nearly empty list.
            ASSERT_GT(all.size(), 5u);
            for (const auto& e : all) {
                SCOPED_TRACE(e.object->name() + " at " + std::to_string(screen.x) + " x " + std::to_string(screen.y));
                // Two routes to one answer: the rectangle from the frame's walk down the tree
                // against the one worked out for the object by itself.
                expectRect(e.rect, UiRect::rectOf(*e.object));
            }
        }
    }
}

TEST_F(UiTest, HeadlessFramesRecordWhatWouldBeDrawn) {
    // Reads the frame that SetUp ticked, so the caption still has the text from the scene file.
    const auto* caption = drawnBy(obj("Canvas/Play/Caption").getComponent<Text>());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "1 День");
    EXPECT_EQ(caption->halign, 1);
    EXPECT_FLOAT_EQ(caption->fontPx, 30.0f);
    expectRect(caption->rect, kPlay);

    Image& ring = *obj("Canvas/Corner").getComponent<Image>();
    ring.fillAmount = 0.3f;
    engine().tick();
    const auto* fill = drawnBy(&ring);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->fill.method, FillMethod::Radial);
    EXPECT_FLOAT_EQ(fill->fill.amount, 0.3f);

    // Text changed in game code shows in the next frame; the button's picture is drawn under it.
    obj("Canvas/Play/Caption").getComponent<Text>()->text = "2 День";
    engine().tick();
    const auto& cmds = ui->recorded();
    // Starting at the list's size marks "not found": a missing text stops at the ASSERT, and a
    // missing picture fails the order check after it.
    size_t imageAt = cmds.size(), textAt = cmds.size();
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].source == obj("Canvas/Play").getComponent<Image>()) imageAt = i;
        if (cmds[i].kind == UiDrawCommand::Kind::Text && cmds[i].text == "2 День") textAt = i;
    }
    ASSERT_LT(textAt, cmds.size());
    // Commands are painted in list order, so the later one lies on top.
    EXPECT_LT(imageAt, textAt);
}

TEST_F(UiTest, OnGuiHooksGetTheScreenAndAFaultIsLoggedNotFatal) {
    counter->drawGui = true;
    Input::setScreenSize({1280, 720});
    engine().tick();
    EXPECT_EQ(counter->guiScreen, Vec2(1280, 720));
    bool sawLabel = false;
    for (const auto& c : ui->recorded())
        if (c.source == counter && c.kind == UiDrawCommand::Kind::Text) {
            sawLabel = true;
            EXPECT_EQ(c.text, "Loading...");
            // The hook puts the label at half the width less 20: 1280 / 2 - 20 = 620.
            expectRect(c.rect, Rect{620, 635, 512, 30});
            EXPECT_EQ(c.valign, 0) << "immediate-mode labels start at the top";
        }
    EXPECT_TRUE(sawLabel);

    // Capture starts just before the faulty frame, and a single frame is ticked, so one throw must
    // give exactly one message.
    LogCapture log;
    counter->throwInGui = true;
    engine().tick();
    EXPECT_EQ(log.count("gui failed"), 1);
    EXPECT_NE(drawnBy(obj("Canvas/Volume").getComponent<Slider>()), nullptr) << "the canvas still drew";
}

TEST_F(UiTest, ScrollbarHandleShowsSizeAndDrags) {
    SceneObject& bar = engine().createObject("Bar");
    bar.setParent(&obj("Canvas"), false);
    UiRect& r = bar.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = {0.5f, 1.0f};
    r.pivot = {0.5f, 1.0f};
    r.sizeDelta = {400, 20};  // x 70..470, y 0..20
    Scrollbar& sb = bar.addComponent<Scrollbar>();
    sb.size = 0.25f;
    // The handle is size times the track, 0.25 * 400 = 100 long, which leaves 300 to travel. Value
    // 0 puts it at 70 and value 1 at 70 + 300 = 370.
    expectRect(sb.handleRect(Rect{70, 0, 400, 20}), Rect{70, 0, 100, 20});
    sb.value = 1.0f;
    expectRect(sb.handleRect(Rect{70, 0, 400, 20}), Rect{370, 0, 100, 20});
    engine().tick();

    // Centring 100 pixels on x 270 puts the left edge at 220, and (220 - 70) / 300 = 0.5. The drag
    // to x 0 would go past the end and is held at value 0.
    InputInjector::touchDown(0, touchAt(270, 10));
    engine().tick();
    EXPECT_FLOAT_EQ(sb.value, 0.5f) << "handle centred under the finger";
    InputInjector::touchMove(0, touchAt(0, 10));
    engine().tick();
    EXPECT_FLOAT_EQ(sb.value, 0.0f);
}

// In Arabic the controls read from the right, as their labels do: a slider fills from its right
// end, a finger further left and the Left key raise it; a bar (the shop's upgrade levels) fills
// leftwards and its value 0 sits at the right; a horizontal fill starts at the other side.
TEST_F(UiTest, InARightToLeftLanguageSlidersAndBarsReadFromTheRight) {
    // The language is shared by the whole process. The destructor puts it back even when a failed
    // ASSERT leaves the test early, so later tests do not run in Arabic.
    struct Arabic {
        Arabic() {
            Lang::reset();
            loaded = Lang::loadCatalogs(std::filesystem::path(BD_LANG_DIR) / "locale") == 3 && Lang::use("ar");
        }
        ~Arabic() { Lang::reset(); }
        bool loaded = false;
    } arabic;
    ASSERT_TRUE(arabic.loaded && Lang::rightToLeft());
    SceneObject& volume = obj("Canvas/Volume");
    Slider& s = *volume.getComponent<Slider>();
    expectRect(UiRect::rectOf(volume), Rect{20, 820, 500, 40});  // the middle of the screen: its mirror place is its own
    engine().tick();
    std::vector<const UiDrawCommand*> drawn;
    for (const auto& cmd : ui->recorded())
        if (cmd.source == &s) drawn.push_back(&cmd);
    ASSERT_EQ(drawn.size(), 3u);  // the track, the filled part, the handle
    expectRect(drawn[1]->rect, Rect{420, 832, 100, 16});  // 2 of 10, from the right end
    EXPECT_NEAR(drawn[2]->rect.x + drawn[2]->rect.width * 0.5f, 420.0f, 0.01f) << "the handle at the filled part's end";

    // Measured from the right end at 520: x 145 is 375 / 500 of the way, value 7.5. The last two
    // touches lie just outside the bar's ends and still give its full and zero values.
    const std::pair<float, float> touches[] = {{270, 5.0f}, {145, 7.5f}, {395, 2.5f}, {5, 10.0f}, {530, 0.0f}};
    for (const auto& [x, value] : touches) {
        InputInjector::touchDown(0, touchAt(x, 840));
        engine().tick();
        EXPECT_FLOAT_EQ(s.value, value) << "a touch at " << x;
        // Lifting the finger makes the next round a new touch instead of a drag of this one.
        InputInjector::touchUp(0, touchAt(x, 840));
        engine().tick();
    }
    s.setValue(5.0f);
    s.nudge(false);
    EXPECT_FLOAT_EQ(s.value, 6.0f) << "Left moves the handle left: more";
    // The argument is the direction on screen, true for right. Two steps right take 6 to 4, less
    // in this language.
    s.nudge(true);
    s.nudge(true);
    EXPECT_FLOAT_EQ(s.value, 4.0f);

    // This bar is in no scene: handleRect and dragTo get the track as an argument, so size and
    // value are enough.
    Scrollbar bar;
    bar.size = 0.25f;
    expectRect(bar.handleRect(Rect{70, 0, 400, 20}), Rect{370, 0, 100, 20});
    bar.value = 1.0f;
    expectRect(bar.handleRect(Rect{70, 0, 400, 20}), Rect{70, 0, 100, 20});
    // A handle of 100 centred on 120 begins at 70, the track's left end, which is value 1 here.
    bar.dragTo(120, Rect{70, 0, 400, 20});
    EXPECT_FLOAT_EQ(bar.value, 1.0f) << "the handle at the left end is the far end";
    bar.size = 0.4f;  // a progress bar: value 0, the level held as its size
    bar.value = 0.0f;
    // 0.4 of 400 is 160, set against the right end: 470 - 160 = 310.
    expectRect(bar.handleRect(Rect{70, 0, 400, 20}), Rect{310, 0, 160, 20});

    Image& corner = *obj("Canvas/Corner").getComponent<Image>();
    corner.fillMethod = "horizontal";
    corner.fillOrigin = 0;
    engine().tick();
    const UiDrawCommand* fill = drawnBy(&corner);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->fill.origin, 1) << "a fill from the left fills from the right";
}

TEST_F(UiTest, BrokenBindingsAreReportedByName) {
    LogCapture log;
    std::string error;
    const bool ok = engine().loadSceneFromText(R"({"objects": [
        {"name": "Game", "components": [{"type": "UiTestCounter"}]},
        {"name": "C", "components": [{"type": "Canvas"}], "children": [
          {"name": "B", "components": [{"type": "UiRect"},
            {"type": "Button", "target": "Game", "component": "UiTestCounter", "operation": "explode"}]}]}]})",
                                               "bad op", error);
    // An unknown operation does not stop the scene from loading; it is reported once the scene
    // runs, with the button's path.
    ASSERT_TRUE(ok) << error;
    engine().tick();
    EXPECT_EQ(log.count("Button on 'C/B': UiTestCounter has no operation 'explode'"), 1);
    // The button still accepts the press. The failure shows up when the queued operation runs,
    // under a different message, so the two counts do not mix.
    EXPECT_TRUE(UiSystem::pressButton(*engine().find("C/B")));
    engine().tick();
    EXPECT_EQ(log.count("pressed: UiTestCounter has no operation 'explode'"), 1);

    // A misspelt key is treated more strictly than an unknown operation: the load itself fails and
    // the error names the key.
    EXPECT_FALSE(engine().loadSceneFromText(R"({"objects": [
        {"name": "C", "components": [{"type": "Button", "calls": [{"target": "C", "op": "x"}]}]}]})",
                                            "bad call", error));
    EXPECT_NE(error.find("unknown key 'op'"), std::string::npos) << error;
}

}  // namespace

// A headless frame paints its canvas only for a test that asks: otherwise nothing is recorded,
// but the onGui hooks still run (they may act, as the loading screen starts its load there).
TEST_F(UiTest, UnaskedHeadlessFramesRecordNothingButRunTheHooks) {
    ui->recordPaint(false);
    counter->drawGui = true;
    Input::setScreenSize({1280, 720});
    engine().tick();
    // SetUp recorded a frame before this, so the list has to be emptied as well as left unfilled.
    EXPECT_TRUE(ui->recorded().empty());
    EXPECT_EQ(counter->guiScreen, Vec2(1280, 720)) << "the hook ran";
    ui->recordPaint(true);
    engine().tick();
    EXPECT_NE(drawnBy(obj("Canvas/Volume").getComponent<Slider>()), nullptr);
    // The hook's own drawing is recorded again too, under the component that made it.
    EXPECT_NE(drawnBy(counter), nullptr);
}

// The loading screen: what each drawing pass paints, the load of the run it brings up, its log
// lines, and a scene name that does not load.
#include <gtest/gtest.h>

#include <memory>

#include "ScreensFixture.h"
#include "app/Engine.h"
#include "input/InputInjector.h"
#include "render/Texture.h"
#include "screens/LoadScene.h"
#include "ui/RecordingPainter.h"

namespace {

// Builds the loading screen in code. Its three textures are separate one-pixel objects, so a test
// can tell what was painted by comparing pointers.
class LoadSceneTest : public ScreensFixture {
protected:
    // The fields are filled in before any frame runs, so the load starts with the right name. With
    // keep set, the object outlives the scene change and the returned reference stays usable
    // afterwards.
    LoadScene& loader(const std::string& levelName, bool keep = false) {
        SceneObject& o = engine().createObject("Loader");
        o.setKeepOnSceneChange(keep);
        auto& l = o.addComponent<LoadScene>();
        l.levelName = levelName;
        l.backgroundBar = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{1, 1, 1, 255});
        l.lineBar = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{2, 2, 2, 255});
        l.TextureBackground = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{3, 3, 3, 255});
        return l;
    }
    // Exact comparison is enough here, because the expected sides are whole numbers.
    static bool sameRect(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

TEST_F(LoadSceneTest, FirstPassDrawsTheBackgroundOnlyThenCaptionAndBarIn1280x720) {
    LoadScene& l = loader("game");
    RecordingPainter p(Vec2(1280, 720));
    l.onGui(p);
    ASSERT_EQ(p.commands().size(), 1u);
    EXPECT_TRUE(sameRect(p.commands()[0].rect, Rect{0, 0, 1280, 720}));
    EXPECT_EQ(p.commands()[0].texture, l.TextureBackground.get());
    EXPECT_TRUE(l.isLoading);

    // A load put in by hand and set half done, so the bar's width can be checked without loading a
    // scene.
    l.async = std::make_shared<AsyncLoad>();
    l.async->progress = 0.5f;
    p.reset(Vec2(1280, 720));
    l.onGui(p);
    const auto& c = p.commands();
    ASSERT_EQ(c.size(), 4u);
    EXPECT_EQ(c[1].kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(c[1].text, "Loading...");
    // The caption starts 20 left of the middle, 640 - 20 = 620, and 35 below the half plus the
    // third of the height, 360 + 240 + 35 = 635. The bar starts at 640 - 300 = 340, 20 lower than
    // the caption, and its filled part is 512 * 0.5 = 256 wide.
    EXPECT_TRUE(sameRect(c[1].rect, Rect{620, 635, 512, 30}));
    EXPECT_TRUE(sameRect(c[2].rect, Rect{340, 655, 512, 10}));
    EXPECT_EQ(c[2].texture, l.backgroundBar.get());
    EXPECT_TRUE(sameRect(c[3].rect, Rect{340, 655, 256, 10}));
    EXPECT_EQ(c[3].texture, l.lineBar.get());
}

TEST_F(LoadSceneTest, OddScreenSidesDropTheRemainders) {
    LoadScene& l = loader("game");
    l.TextureBackground.reset();  // optional: nothing drawn for it
    // Marks the first pass as done, so this pass goes on to the caption and the bar.
    l.isLoading = true;
    RecordingPainter p(Vec2(541, 961));
    l.onGui(p);
    ASSERT_EQ(p.commands().size(), 3u);
    // 541/2 = 270, 961/3 = 320, 961/2 = 480
    EXPECT_TRUE(sameRect(p.commands()[0].rect, Rect{250, 835, 512, 30}));
    // 270 - 300 = -30: on a narrow screen the bar begins left of the edge. Its top is 480 + 320 +
    // 55 = 855.
    EXPECT_TRUE(sameRect(p.commands()[1].rect, Rect{-30, 855, 512, 10}));
    EXPECT_FLOAT_EQ(p.commands()[2].rect.width, 0.0f);  // no load yet: no progress
}

TEST_F(LoadSceneTest, TheShippedLoadingSceneBringsUpTheRun) {
    LogCapture log;
    loadScene("loading");
    // The limit of 600 frames turns a load that never ends into a failure at the next check
    // instead of a hang.
    for (int i = 0; i < 600 && engine().scene().name() != "game"; ++i) frames(1);
    ASSERT_EQ(engine().scene().name(), "game");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front(), "Loading... ");
    EXPECT_GE(log.count("Loading 0%"), 1);  // the first step reports before any work is done
    EXPECT_EQ(log.count("Loading complete"), 1) << "the loading screen says so before it goes";
    EXPECT_EQ(log.lines().back(), "Loading complete");
}

// The loader is kept across the change, so its state can still be read once the new scene is up.
TEST_F(LoadSceneTest, ALoaderThatSurvivesTheChangeSaysTheLoadIsComplete) {
    LogCapture log;
    LoadScene& l = loader("sample", true);
    for (int i = 0; i < 600 && engine().scene().name() != "sample"; ++i) frames(1);
    ASSERT_EQ(engine().scene().name(), "sample");
    frames(2);
    EXPECT_EQ(log.count("Loading complete"), 1);
    EXPECT_FALSE(l.isLoading);
    EXPECT_TRUE(l.loadError().empty());
}

TEST_F(LoadSceneTest, ASceneThatDoesNotLoadShowsAnErrorAndTheScreenStaysUp) {
    for (const char* name : {"nowhere", "../../etc/passwd", ""}) {
        SCOPED_TRACE(name);
        loadScene("menu");  // a scene to come back to
        frames(1);
        // Starts after the menu is up, so the lines from loading the menu are not counted.
        LogCapture log;
        LoadScene& l = loader(name);
        // Enough frames for a repeated attempt to show up as a second "Loading... " line.
        frames(30);
        EXPECT_FALSE(l.loadError().empty());
        EXPECT_FALSE(l.isLoading);
        EXPECT_EQ(log.count("Loading... "), 1) << "the load is not retried pass after pass";
        // Counts the lines that begin with neither "Loading" nor "Handle". "Loading failed" is
        // left out by that test, so it is added separately below; the sum must be 1 whichever form
        // the message takes.
        int errors = 0;
        for (const auto& line : log.lines())
            if (line.find("Loading") != 0 && line.find("Handle") != 0) ++errors;  // the menu's advert events are no errors
        EXPECT_EQ(errors + log.count("Loading failed"), 1) << "one line tells what went wrong";
        RecordingPainter p(Vec2(540, 960));
        // The error caption is drawn by the same onGui, so a pass after the failure must contain
        // it.
        l.onGui(p);
        bool caption = false;
        for (const auto& c : p.commands())
            if (c.kind == UiDrawCommand::Kind::Text && c.text.find("Cannot load") == 0) caption = true;
        EXPECT_TRUE(caption);
        // A tap goes back to the first scene of the build list.
        InputInjector::touchDown(1, Vec2(270, 480));
        // A frame between down and up lets the engine see the press before the release.
        frames(1);
        InputInjector::touchUp(1, Vec2(270, 480));
        frames(2);
        EXPECT_EQ(engine().scene().name(), "menu");
    }
}

}  // namespace

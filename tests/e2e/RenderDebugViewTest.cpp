// The overdraw view of the 3D pass and frames that are not kept, under a real window.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "scene/SceneObject.h"

namespace {
// A wall that fills the view, a box in front of it and, to one side, a pane to see through.
constexpr const char* kScene = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "background": [0.2, 0.3, 0.4, 1]}]},
    {"name": "Wall", "position": [0, 0, 20], "scale": [60, 60, 1],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]},
    {"name": "Box", "position": [0, 0, 8], "scale": [2, 2, 2],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]},
    {"name": "Pane", "position": [0, -3, 6], "scale": [2, 2, 0.1],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]}]})";

class RenderDebugViewTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "these tests open a window: run them under a display (scripts/test starts Xvfb)";
        registerRenderTypes();
        registerUiTypes();
        useContentDir(fixturesDir() / "render");
        QualitySettings::reset();
        std::string error;
        ASSERT_TRUE(QualitySettings::load(sourceContentDir() / "quality.json", error)) << error;
        QualitySettings::setQualityLevel(2);  // full scale, no multisampling
        AppOptions opts;
        installUi(engine(), opts);
        ASSERT_TRUE(installRender(engine(), opts, error)) << error;
        render_ = engine().system<RenderSystem>();
        ASSERT_NE(render_, nullptr);
        render_->setVsync(false);
        loadSceneText(kScene, "overdraw");
    }
    void TearDown() override {
        EngineFixture::TearDown();
        QualitySettings::reset();
    }
    RenderSystem* render_ = nullptr;
};
}  // namespace

TEST_F(RenderDebugViewTest, OverdrawCountsFragmentsThatPassTheDepthTest) {
    render_->setDebugView(DebugView::Overdraw, 1.0f / 255.0f);
    struct Case {
        const char* name;
        float paneAlpha;  // 1: opaque, in the same batch as the wall and the box
        bool seeThrough;
    } cases[] = {{"opaque: near to far, every pixel shaded once", 1.0f, false}, {"a blended pane adds one where it lies", 0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine().find("Pane")->getComponent<MeshRenderer>()->ownMaterial().color = Vec4(1, 0, 0, c.paneAlpha);
        engine().runFrames(2);
        const OverdrawStats& o = render_->overdraw();
        ASSERT_EQ(o.pixels, 540 * 960);
        EXPECT_EQ(o.covered, o.pixels);  // the wall fills the view
        if (!c.seeThrough) {
            // The box and the pane are drawn before the wall behind them, which then fails the
            // depth test there: nothing is shaded twice.
            EXPECT_EQ(o.twoOrMore, 0);
            EXPECT_EQ(o.maxPerPixel, 1);
            EXPECT_EQ(o.fragments, o.pixels);
        } else {
            EXPECT_GT(o.twoOrMore, 1000);
            EXPECT_EQ(o.maxPerPixel, 2);
            EXPECT_EQ(o.fragments, o.pixels + o.twoOrMore);
        }
    }
    // The view shows the counts: one fragment a pixel is one step of grey, not the wall's red.
    render_->setDebugView(DebugView::Overdraw, 16.0f / 255.0f);
    engine().runFrames(1);
    int w = 0, h = 0;
    const auto px = render_->readPixels(w, h);
    ASSERT_EQ(w, 540);
    const size_t corner = (10u * 540u + 10u) * 4u;
    EXPECT_EQ(px[corner], 16);
    EXPECT_EQ(px[corner + 1], 16);

    render_->setDebugView(DebugView::None);
    engine().runFrames(1);
    EXPECT_EQ(render_->readPixels(w, h)[corner], 255);  // the red wall again
}

TEST_F(RenderDebugViewTest, FramesThatAreNotKeptCannotBeShot) {
    render_->keepFrames(false);
    engine().runFrames(2);
    int w = -1, h = -1;
    EXPECT_TRUE(render_->readPixels(w, h).empty());
    EXPECT_EQ(w, 0);
    TempDir dir;
    std::string error;
    EXPECT_FALSE(render_->writeScreenshot(dir.path() / "x.png", error));
    EXPECT_NE(error.find("not kept"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));

    // Turned back on, the next frame is there to read.
    render_->keepFrames(true);
    engine().runFrames(1);
    EXPECT_EQ(render_->readPixels(w, h).size(), 540u * 960u * 4u);
}

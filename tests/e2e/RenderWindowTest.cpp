// The real window under a display (Xvfb in scripts/test): what the 3D pass and the canvas put
// on screen, read back from the finished frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <stb/stb_image.h>

#include "EngineFixture.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "scene/Assets.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "ui/Image.h"

namespace {
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> px;
    Vec3 at(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    // Centre of the pixels that pass `pick`, and how many there are.
    template <class F>
    std::pair<Vec2, int> centroid(F pick) const {
        Vec2 sum(0);
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (pick(at(x, y))) {
                    sum += Vec2(static_cast<float>(x), static_cast<float>(y));
                    ++n;
                }
        return {n ? sum / static_cast<float>(n) : Vec2(-1), n};
    }
};

std::string str(const Vec3& c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")"; }

bool near(const Vec3& c, const Vec3& want, float tol = 12) {
    return glm::all(glm::lessThanEqual(glm::abs(c - want), Vec3(tol)));
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class RenderWindowTest : public EngineFixture {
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
        QualitySettings::setQualityLevel(2);  // full scale, no multisampling: exact colours
        AppOptions opts;
        installUi(engine(), opts);
        ASSERT_TRUE(installRender(engine(), opts, error)) << error;
        render_ = engine().system<RenderSystem>();
        ASSERT_NE(render_, nullptr);
        render_->setVsync(false);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        QualitySettings::reset();
    }
    void loadFixture(const std::string& name) { loadSceneText(readFile(fixturesDir() / "render/scenes" / (name + ".json")), name); }
    Shot frame(int frames = 2) {
        engine().runFrames(frames);
        Shot s;
        s.px = render_->readPixels(s.width, s.height);
        return s;
    }
    RenderSystem* render_ = nullptr;
};

const Vec3 kRed(255, 0, 0), kGreen(0, 255, 0), kBlack(0, 0, 0), kBlue(0, 0, 255);
}  // namespace

TEST_F(RenderWindowTest, BoxLabelAndHalfFilledBarLandWhereTheSceneSays) {
    loadFixture("box_label_bar");
    // The 3D pass at scaled, multisampled and plain levels: the picture stays in place.
    for (int level : {2, 0, 5}) {
        SCOPED_TRACE("quality " + std::to_string(level));
        QualitySettings::setQualityLevel(level);
        const Shot s = frame();
        ASSERT_EQ(s.width, 540);
        ASSERT_EQ(s.height, 960);
        // The red box in the middle, the black background around it.
        for (auto [x, y] : {std::pair{270, 480}, {270, 420}, {270, 540}, {225, 480}, {315, 480}})
            EXPECT_TRUE(near(s.at(x, y), kRed)) << x << "," << y << " " << str(s.at(x, y));
        for (auto [x, y] : {std::pair{40, 480}, {500, 480}, {270, 300}, {270, 700}})
            EXPECT_TRUE(near(s.at(x, y), kBlack)) << x << "," << y;
        // The bar (x 70..470, y 840..900) is green over its left half only.
        for (int x : {80, 150, 260}) EXPECT_TRUE(near(s.at(x, 870), kGreen)) << x;
        for (int x : {285, 380, 460}) EXPECT_TRUE(near(s.at(x, 870), kBlack)) << x;
        // The label's white glyphs lie inside its rectangle (x 70..470, y 40..120) only.
        int inside = 0, outside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < s.width; ++x) {
                const Vec3 c = s.at(x, y);
                if (c.x < 200 || c.y < 200 || c.z < 200) continue;
                (x >= 70 && x < 470 && y >= 40 && y < 120 ? inside : outside)++;
            }
        EXPECT_GT(inside, 300);
        EXPECT_EQ(outside, 0);
    }
}

// The top level smooths edges by multisampling or, where that is slow, by a pass over the
// finished picture. Either way a slanted edge gets in-between shades while the picture stays
// where it was and flat colour stays exact; the level without smoothing keeps hard edges.
TEST_F(RenderWindowTest, TopLevelSmoothsASlantedEdgeEitherWay) {
    loadSceneText(R"({"objects": [
        {"name": "Camera", "position": [0, 0, -5], "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Box", "rotation": [0, 0, 20], "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]}]})",
                  "slanted box");
    struct Look {
        int between = 0;  // pixels part red, part black
        Vec2 centre{-1};  // of the pixels more red than black
        Vec3 middle{0}, corner{255};
    };
    auto look = [&] {
        const Shot s = frame();
        Look l;
        l.between = s.centroid([](const Vec3& c) { return c.x > 40 && c.x < 215 && c.y < 20 && c.z < 20; }).second;
        l.centre = s.centroid([](const Vec3& c) { return c.x >= 128; }).first;
        l.middle = s.at(270, 480);
        l.corner = s.at(20, 20);
        return l;
    };
    QualitySettings::setQualityLevel(2);
    const Look hard = look();
    EXPECT_LT(hard.between, 20) << "no smoothing at level 2";
    for (EdgeSmoothing how : {EdgeSmoothing::Multisample, EdgeSmoothing::Pass}) {
        SCOPED_TRACE(how == EdgeSmoothing::Pass ? "smoothing pass" : "multisampling");
        render_->setEdgeSmoothing(how);
        QualitySettings::setQualityLevel(5);
        const Look soft = look();
        // The box's outline is about 1200 pixels long.
        EXPECT_GT(soft.between, 500);
        EXPECT_NEAR(soft.centre.x, hard.centre.x, 1.0f);
        EXPECT_NEAR(soft.centre.y, hard.centre.y, 1.0f);
        EXPECT_EQ(soft.middle, kRed) << str(soft.middle);
        EXPECT_EQ(soft.corner, kBlack) << str(soft.corner);
    }
}

TEST_F(RenderWindowTest, ChangingASharedMaterialRecoloursEveryBoxUsingIt) {
    loadFixture("shared_boxes");
    Shot s = frame();
    // Left, right (shared white) and the red one below. The front faces are 5.6 units from the
    // eye, where half the screen spans 3.23 units up and 1.82 across: (+-1.2, 1.5) lands at
    // 178 px across and 223 px up from the centre.
    const std::pair<int, int> left{270 - 178, 480 - 223}, right{270 + 178, 480 - 223}, other{270, 480 + 223};
    auto colourAt = [&](std::pair<int, int> p) { return s.at(p.first, p.second); };
    ASSERT_TRUE(near(colourAt(left), Vec3(255))) << str(colourAt(left));
    ASSERT_TRUE(near(colourAt(right), Vec3(255)));
    ASSERT_TRUE(near(colourAt(other), kRed));
    // Three renderers, two materials of one shader on one mesh: one instanced draw, each
    // instance with its material's colour.
    EXPECT_EQ(render_->stats().renderers, 3);
    EXPECT_EQ(render_->stats().drawCalls, 1);

    engine().find("Left")->getComponent<MeshRenderer>()->sharedMaterial().color = Vec4(0, 0, 1, 1);
    s = frame(1);
    EXPECT_TRUE(near(colourAt(left), kBlue)) << str(colourAt(left));
    EXPECT_TRUE(near(colourAt(right), kBlue)) << str(colourAt(right));
    EXPECT_TRUE(near(colourAt(other), kRed));
}

TEST_F(RenderWindowTest, BendShaderMovesTheFarBlockWithQOffset) {
    loadFixture("bend");
    auto blue = [](const Vec3& c) { return c.z > 40 && c.x < 20 && c.y < 20; };
    auto red = [](const Vec3& c) { return c.x > 200 && c.y < 40 && c.z < 40; };
    const Shot before = frame();
    const auto [farBefore, farCount] = before.centroid(blue);
    const auto [nearBefore, nearCount] = before.centroid(red);
    ASSERT_GT(farCount, 200);
    ASSERT_GT(nearCount, 200);
    EXPECT_NEAR(farBefore.x, 270, 3);
    EXPECT_NEAR(farBefore.y, 480, 3);

    Material& block = engine().find("FarBlock")->getComponent<MeshRenderer>()->sharedMaterial();
    block.setVector("_QOffset", Vec4(1.0f, 0.5f, 0, 0));
    const Shot after = frame(1);
    const auto [farAfter, farCount2] = after.centroid(blue);
    const auto [nearAfter, nearCount2] = after.centroid(red);
    ASSERT_GT(farCount2, 200);
    // The far face sits at view depth 38.5 with _Dist 20: it moves by (38.5 / 20)^2 = 3.7 times
    // _QOffset, i.e. 3.7 units right and 1.85 up; at that depth the half-screen is 12.5 units
    // wide (270 px) and 22.2 high (480 px).
    EXPECT_NEAR(farAfter.x - farBefore.x, 3.7f / 12.5f * 270.0f, 15.0f);
    EXPECT_NEAR(farBefore.y - farAfter.y, 1.85f / 22.2f * 480.0f, 10.0f);
    // An object drawn with another shader stays put.
    EXPECT_NEAR(nearAfter.x, nearBefore.x, 0.5f);
    EXPECT_NEAR(nearAfter.y, nearBefore.y, 0.5f);
    EXPECT_EQ(nearCount2, nearCount);

    // _Dist sets the scale: twice the distance, a quarter of the shift.
    block.setFloat("_Dist", 40.0f);
    const auto [farLong, n3] = frame(1).centroid(blue);
    ASSERT_GT(n3, 200);
    EXPECT_NEAR(farLong.x - farBefore.x, (farAfter.x - farBefore.x) / 4.0f, 6.0f);
}

TEST_F(RenderWindowTest, RenderersOutOfViewAreSkippedAndABentOneCountsWhereTheBendPutsIt) {
    // In front, behind the eye, far to the side, and a block drawn with the bend shader that
    // stands right of the view (at depth 40 the half-screen is 13 units wide) until _QOffset
    // bends it back: (40 / 20)^2 * -7.5 = -30 units brings it to the middle.
    loadSceneText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 1}]},
        {"name": "Ahead", "position": [0, -1.2, 4], "scale": [0.5, 0.5, 0.5],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]},
        {"name": "Behind", "position": [0, 0, -6],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/red_unlit.json"}]},
        {"name": "Aside", "position": [30, 0, 10],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/red_unlit.json"}]},
        {"name": "FarBlock", "position": [30, 0, 40], "scale": [3, 3, 3],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/block.json"}]}]})",
                  "culling");
    auto blue = [](const Vec3& c) { return c.z > 40 && c.x < 20 && c.y < 20; };
    Shot s = frame();
    EXPECT_EQ(render_->stats().renderers, 1);
    EXPECT_EQ(s.centroid(blue).second, 0);

    engine().find("FarBlock")->getComponent<MeshRenderer>()->sharedMaterial().setVector("_QOffset", Vec4(-7.5f, 0, 0, 0));
    s = frame(1);
    EXPECT_EQ(render_->stats().renderers, 2);
    const auto [centre, count] = s.centroid(blue);
    ASSERT_GT(count, 200);
    EXPECT_NEAR(centre.x, 270, 6);

    // A sphere (radius 0.5) whose centre lies just outside the view but which reaches into it
    // is drawn: only wholly hidden ones are cut.
    const float halfWidth = 10.0f * std::tan(glm::radians(30.0f)) * 540.0f / 960.0f;
    engine().find("Aside")->transform().setPosition(Vec3(halfWidth + 0.4f, 0, 10));
    frame(1);
    EXPECT_EQ(render_->stats().renderers, 3);
}

// A round shape drawn small enough goes to a coarser level of detail, a near one keeps the
// full one: spheres of radius 0.1 at depths 20 and 40 (5 and 2 pixels across at level 2's full
// scale) and one of radius 0.5 at depth 3. Every one of them is still drawn where it stands.
TEST_F(RenderWindowTest, SmallFarSpheresAreDrawnWithFewerTrianglesThanNearOnes) {
    loadSceneText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Near", "position": [-0.8, 0, 3],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/red_unlit.json"}]},
        {"name": "Mid", "position": [2, 0, 20], "scale": [0.2, 0.2, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/red_unlit.json"}]},
        {"name": "Far", "position": [4, 0, 40], "scale": [0.2, 0.2, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/red_unlit.json"}]}]})",
                  "levels");
    const Shot s = frame();
    const auto& levels = Mesh::levels("sphere");
    ASSERT_EQ(levels.size(), 3u);
    auto triangles = [&](size_t l) { return static_cast<int>(levels[l].data->indices.size() / 3); };
    EXPECT_EQ(render_->stats().renderers, 3);
    EXPECT_EQ(render_->stats().triangles, triangles(0) + triangles(1) + triangles(2));
    // Half the screen spans depth * tan(30 deg) units up, 480 pixels.
    auto pixel = [](const Vec3& p) {
        const float unitsPerPixel = p.z * std::tan(glm::radians(30.0f)) / 480.0f;
        return std::pair<int, int>(270 + static_cast<int>(std::lround(p.x / unitsPerPixel)), 480 - static_cast<int>(std::lround(p.y / unitsPerPixel)));
    };
    for (const Vec3& p : {Vec3(-0.8f, 0, 3), Vec3(2, 0, 20), Vec3(4, 0, 40)}) {
        const auto [x, y] = pixel(p);
        EXPECT_TRUE(near(s.at(x, y), kRed)) << p.z << ": " << str(s.at(x, y));
    }
}

// A mesh the content tools made is drawn from its file like a primitive, its coarser level when
// it is small and far; a path that does not load draws nothing and stops nothing else.
TEST_F(RenderWindowTest, AMeshFromAFileIsDrawnAtItsLevelAndAMissingOneIsNot) {
    loadSceneText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Near", "position": [-0.5, -0.5, 3],
         "components": [{"type": "MeshRenderer", "mesh": "meshes/wedge.json", "material": "materials/red_unlit.json"}]},
        {"name": "Missing", "position": [0, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "meshes/missing.json", "material": "materials/red_unlit.json"}]},
        {"name": "Far", "position": [1, 0, 40],
         "components": [{"type": "MeshRenderer", "mesh": "meshes/wedge.json", "material": "materials/red_unlit.json"}]}]})",
                  "mesh file");
    const Shot s = frame();
    EXPECT_EQ(render_->stats().renderers, 2);
    EXPECT_EQ(render_->stats().triangles, 4 + 1) << "the whole wedge near, its one coarse triangle far";
    // A point on the wedge's face towards the camera, 0.2 in from its corner.
    const float unitsPerPixel = 3.0f * std::tan(glm::radians(30.0f)) / 480.0f;
    const int x = 270 - static_cast<int>(std::lround(0.3f / unitsPerPixel)), y = 480 + static_cast<int>(std::lround(0.3f / unitsPerPixel));
    EXPECT_TRUE(near(s.at(x, y), kRed)) << str(s.at(x, y));
    EXPECT_TRUE(near(s.at(270 + static_cast<int>(std::lround(0.4f / unitsPerPixel)), y), kBlack)) << "beside the wedge";
}

// A checker-textured box straight ahead of the camera, lit by the sun.
constexpr const char* kTexturedBox = R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
    {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 1}]},
    {"name": "Box", "position": [0, 0, 3], "scale": [2, 2, 0.1],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/textured.json"}]}]})";

// The levels drawn below full scale sample textures from the nearest mip level with a sampler
// of their own: a textured box close up shows the same checker as at full scale.
TEST_F(RenderWindowTest, ATexturedBoxLooksTheSameAtAScaledLevel) {
    loadSceneText(kTexturedBox, "textured");
    QualitySettings::setQualityLevel(2);
    const Shot full = frame();
    QualitySettings::setQualityLevel(1);
    const Shot scaled = frame();
    // Away from the checker's edges: the front face (depth 2.95) spans 282 pixels either side of
    // the middle, four checks across (141 pixels each, edges at x 129, 270, 411) and two down.
    int lit = 0;
    for (int y : {400, 560})
        for (int x : {60, 200, 340, 480}) {
            EXPECT_TRUE(near(scaled.at(x, y), full.at(x, y), 16)) << x << "," << y << ": " << str(scaled.at(x, y)) << " vs " << str(full.at(x, y));
            const Vec3 c = full.at(x, y);
            if (std::max({c.x, c.y, c.z}) > 40) ++lit;
        }
    EXPECT_GT(lit, 0);
}

// Once a PNG is on the GPU its memory copy goes; a new GL context reads the file again and draws
// the same picture, and asking for the pixels reads them again too.
TEST_F(RenderWindowTest, ATextureLeavesMemoryOnceUploadedAndReadsItsFileAgainWhenNeeded) {
    loadSceneText(kTexturedBox, "textured");
    const Shot first = frame();
    std::string error;
    const auto checker = Assets::get<Texture>("textures/checker.png", error);
    ASSERT_TRUE(checker) << error;
    EXPECT_FALSE(checker->pixelsInMemory());
    Texture::contextChanged(true);  // every texture goes up again, as under a new context
    const Shot again = frame();
    int lit = 0;
    for (int y : {400, 560})
        for (int x : {60, 200, 340, 480}) {
            EXPECT_EQ(again.at(x, y), first.at(x, y)) << x << "," << y;
            if (std::max({first.at(x, y).x, first.at(x, y).y, first.at(x, y).z}) > 40) ++lit;
        }
    EXPECT_GT(lit, 0);
    EXPECT_FALSE(checker->pixelsInMemory());
    ASSERT_EQ(checker->pixels().size(), 4u * 2u * 4u);
    EXPECT_EQ(checker->pixels()[4], 0);  // second pixel green, as the file has it
    EXPECT_EQ(checker->pixels()[5], 255);
}

// Every lit light adds to a lit face, whether the level lights per vertex or per pixel: a grey
// box facing the eye under one sun, then a second sun, then a point light in front of it too.
// (A program is built for each number of lights, so one built for fewer would leave some out.)
TEST_F(RenderWindowTest, EachLitLightAddsToALitFace) {
    loadSceneText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 0.6}]},
        {"name": "Sun2", "rotation": [0, 40, 0], "components": [{"type": "Light", "kind": "directional", "intensity": 0.4}]},
        {"name": "Lamp", "position": [0, 0, 2], "components": [{"type": "Light", "kind": "point", "intensity": 0.5, "range": 5}]},
        {"name": "Box", "position": [0, 0, 3], "scale": [2, 2, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/grey_lit.json"}]}]})",
                  "lights");
    Light* sun2 = engine().find("Sun2")->getComponent<Light>();
    Light* lamp = engine().find("Lamp")->getComponent<Light>();
    for (int level : {1, 2, 4}) {
        QualitySettings::setQualityLevel(level);
        sun2->intensity = 0;
        lamp->intensity = 0;
        const float one = frame().at(270, 480).x;
        EXPECT_EQ(render_->stats().lights, 1);
        sun2->intensity = 0.4f;
        const float two = frame(1).at(270, 480).x;
        EXPECT_EQ(render_->stats().lights, 2);
        lamp->intensity = 0.5f;
        const float three = frame(1).at(270, 480).x;
        EXPECT_EQ(render_->stats().lights, 3);
        EXPECT_GT(one, 40) << "level " << level;
        EXPECT_GT(two, one + 20) << "level " << level;
        EXPECT_GT(three, two + 20) << "level " << level;
        EXPECT_LT(three, 250) << "level " << level;
    }
}

// A light that comes builds a program for the lit shader's new light count and none for a shader
// that takes no light (the driver keeps about 1 MB for each program): the unlit box looks the
// same in both frames, drawn by the one program it had.
TEST_F(RenderWindowTest, ALightThatComesRebuildsOnlyTheLitProgram) {
    loadSceneText(R"({"objects": [
        {"name": "Camera", "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
        {"name": "Sun", "components": [{"type": "Light", "kind": "directional", "intensity": 0.6}]},
        {"name": "Lamp", "position": [0, 0, 2], "components": [{"type": "Light", "kind": "point", "intensity": 0, "range": 5}]},
        {"name": "Lit", "position": [-1, 0, 3], "scale": [0.8, 0.8, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/grey_lit.json"}]},
        {"name": "Unlit", "position": [1, 0, 3], "scale": [0.8, 0.8, 0.2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json"}]}]})",
                  "light_comes");
    Light* lamp = engine().find("Lamp")->getComponent<Light>();
    auto red = [](const Vec3& c) { return near(c, kRed, 2); };
    const Shot before = frame();
    const int programs = render_->stats().programs;
    EXPECT_EQ(render_->stats().lights, 1);
    EXPECT_EQ(programs, 2) << "one lit and one unlit program";
    lamp->intensity = 0.5f;
    const Shot after = frame(1);
    EXPECT_EQ(render_->stats().lights, 2);
    EXPECT_EQ(render_->stats().programs, programs + 1);
    const auto [unlitBefore, redBefore] = before.centroid(red);
    const auto [unlitAfter, redAfter] = after.centroid(red);
    EXPECT_GT(redBefore, 1000);
    EXPECT_EQ(redAfter, redBefore);
    EXPECT_EQ(unlitAfter, unlitBefore);
}

// A red box held over a wide lit grey top (a cart's top, seen from above) under the sun.
constexpr const char* kShapeOverATop = R"({"objects": [
    {"name": "Camera", "position": [0, 8, 0], "rotation": [90, 0, 0], "components": [{"type": "Camera", "background": [0, 0, 0, 1]}]},
    {"name": "Sun", "rotation": [70, 20, 0], "components": [{"type": "Light", "kind": "directional", "intensity": 1}]},
    {"name": "Top", "scale": [30, 1, 30], "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/grey_lit.json"}]},
    {"name": "Shape", "position": [0.6, 2.5, 0.6],
     "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/red_lit.json"}]}]})";

// The sun's shadow: a shape of each kind held over a wide lit box (a cart's top, seen from above)
// darkens part of that top at the levels with a shadow map, however round its mesh; the levels
// without one leave the top evenly lit (there the patches of shade under things stand in for it).
TEST_F(RenderWindowTest, EveryShapeShadesTheTopBelowItAtTheShadowLevels) {
    loadSceneText(kShapeOverATop, "shade on a top");
    MeshRenderer* shape = engine().find("Shape")->getComponent<MeshRenderer>();
    // The top's grey pixels (the red shape and what blends with it left out) and how many of
    // them are far darker than the top's lit part.
    auto shaded = [&] {
        const Shot s = frame();
        std::vector<float> grey;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const Vec3 c = s.at(x, y);
                if (std::abs(c.x - c.y) < 6 && std::abs(c.y - c.z) < 6) grey.push_back(c.y);
            }
        if (grey.size() < 1000) return -1;
        std::sort(grey.begin(), grey.end());
        const float lit = grey[grey.size() * 9 / 10];
        return static_cast<int>(std::count_if(grey.begin(), grey.end(), [&](float g) { return g < lit * 0.6f; }));
    };
    for (const char* mesh : {"box", "sphere", "capsule", "cylinder", "cone"}) {
        shape->mesh = mesh;
        for (int level = 1; level <= 5; ++level) {
            QualitySettings::setQualityLevel(level);
            const int n = shaded();
            if (level >= 3) {  // Good, Beautiful and Fantastic
                EXPECT_GT(n, 2000) << mesh << " at level " << level;
                EXPECT_GT(render_->stats().shadowCasters, 1) << "the top and the shape, at level " << level;
            } else {
                EXPECT_EQ(n, 0) << mesh << " at level " << level;
                EXPECT_EQ(render_->stats().shadowCasters, 0);
            }
        }
    }
}

// A level without the sun's map keeps none (a player who turns the graphics down gets its memory
// back); turning them up again makes a map that casts the same shade as the first.
TEST_F(RenderWindowTest, TheShadowMapGoesWithALevelWithoutItAndComesBackTheSame) {
    loadSceneText(kShapeOverATop, "map comes and goes");
    QualitySettings::setQualityLevel(4);
    const Shot first = frame();
    const int side = QualitySettings::current().shadowResolution;
    ASSERT_GT(side, 0);
    EXPECT_EQ(render_->stats().shadowMapSize, side);
    QualitySettings::setQualityLevel(1);
    frame();
    EXPECT_EQ(render_->stats().shadowMapSize, 0);
    QualitySettings::setQualityLevel(4);
    const Shot again = frame();
    EXPECT_EQ(render_->stats().shadowMapSize, side);
    EXPECT_GT(render_->stats().shadowCasters, 1);
    ASSERT_EQ(again.px.size(), first.px.size());
    EXPECT_TRUE(again.px == first.px) << "the shade drawn again differs";
}

// The whole program: the sample street is drawn, and --screenshot writes it.
TEST(RenderProcessTest, ScreenshotOfTheSampleScene) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    const auto png = dir.path() / "shot.png";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + BD_GAME_EXE + "' --scene sample --frames 5 --data-dir '" + dir.path().string() +
                            "' --screenshot '" + png.string() + "' > '" + (dir.path() / "out.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readFile(dir.path() / "out.txt");
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // The sky at the top, the sandy street at the bottom: two different, non-black colours.
    const Vec3 sky(data[(10 * w + w / 2) * 3], data[(10 * w + w / 2) * 3 + 1], data[(10 * w + w / 2) * 3 + 2]);
    const int yb = h - 20;
    const Vec3 street(data[(yb * w + w / 2) * 3], data[(yb * w + w / 2) * 3 + 1], data[(yb * w + w / 2) * 3 + 2]);
    stbi_image_free(data);
    EXPECT_GT(sky.z, sky.x) << str(sky);      // blue sky
    EXPECT_GT(street.x, street.z) << str(street);  // warm sand
    EXPECT_GT(glm::length(sky - street), 60.0f);
}

TEST(RenderProcessTest, HeadlessRunHasNoWindowToShoot) {
    TempDir dir;
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + BD_GAME_EXE + "' --headless --frames 3 --data-dir '" +
                            dir.path().string() + "' --screenshot '" + (dir.path() / "x.png").string() + "' > '" +
                            (dir.path() / "out.txt").string() + "' 2>&1";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    const std::string out = readFile(dir.path() / "out.txt");
    EXPECT_NE(out.find("screenshot not written"), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.png"));
}

// A UI that stays the same is laid over from a layer of its own after one frame, giving the
// picture that drawing it straight into the window gives; a change shows at the very next
// frame, drawn straight again, and the layer is made anew once the UI is still again.
TEST_F(RenderWindowTest, AStillUiComesFromItsLayerLooksTheSameAndAChangeShowsAtOnce) {
    loadSceneText(R"({"objects": [
        { "name": "Camera", "position": [0, 0, -5], "components": [ { "type": "Camera", "background": [0, 0, 0, 1] } ] },
        { "name": "Box", "components": [ { "type": "MeshRenderer", "mesh": "box", "material": "materials/red_unlit.json" } ] },
        { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [0, 0] } ], "children": [
            { "name": "Veil", "components": [
                { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image", "color": [0, 0, 1, 0.45] } ] },
            { "name": "Label", "components": [
                { "type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                  "anchoredPosition": [0, -40], "sizeDelta": [400, 80] },
                { "type": "Text", "text": "BAZAAR", "fontSize": 64, "color": [1, 1, 0.5, 0.8], "alignment": "center" } ] },
            { "name": "Bar", "components": [
                { "type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                  "anchoredPosition": [0, 60], "sizeDelta": [400, 60] },
                { "type": "Image", "color": [0, 1, 0, 1], "fillMethod": "horizontal", "fillAmount": 0.5 } ] } ] } ]})",
                  "layered");
    const Shot straight = frame(1);  // the first frame of a UI is drawn straight into the window
    EXPECT_FALSE(render_->uiFromLayer());
    const Shot layered = frame(2);
    EXPECT_TRUE(render_->uiFromLayer());
    ASSERT_EQ(straight.px.size(), layered.px.size());
    int worst = 0;
    for (size_t i = 0; i < straight.px.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(int(straight.px[i]) - int(layered.px[i])));
    EXPECT_LE(worst, 3) << "the layer's picture is the straight one's within the rounding of 8-bit channels";
    // The veil over the red box and over the black background: blue at 45 %.
    EXPECT_TRUE(near(layered.at(270, 480), Vec3(140, 0, 115))) << str(layered.at(270, 480));
    EXPECT_TRUE(near(layered.at(40, 480), Vec3(0, 0, 115))) << str(layered.at(40, 480));
    EXPECT_TRUE(near(layered.at(380, 870), Vec3(0, 0, 115))) << str(layered.at(380, 870));

    // The bar fills up: the next frame shows it, drawn straight; the one after from a new layer.
    Image* bar = engine().find("Canvas/Bar") ? engine().find("Canvas/Bar")->getComponent<Image>() : nullptr;
    ASSERT_NE(bar, nullptr);
    bar->fillAmount = 1.0f;
    const Shot filled = frame(1);
    EXPECT_FALSE(render_->uiFromLayer());
    EXPECT_TRUE(near(filled.at(380, 870), kGreen)) << str(filled.at(380, 870));
    const Shot still = frame(2);
    EXPECT_TRUE(render_->uiFromLayer());
    EXPECT_TRUE(near(still.at(380, 870), kGreen)) << str(still.at(380, 870));
}

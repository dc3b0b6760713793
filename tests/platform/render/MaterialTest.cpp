/*
 * Loads materials from fixture files, directly and through scenes, and checks the values read, the
 * error texts and the sharing between renderers. The fixture registers the render types and sets
 * the content folder before each test, so that scene texts can name MeshRenderer and paths such as
 * materials/block.json resolve. Direct tests ask Assets::get for a material; the others load a
 * scene whose components name one.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "app/PlatformModules.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "scene/Assets.h"

namespace {
class MaterialTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        registerRenderTypes();
        useContentDir(fixturesDir() / "render");
    }
};
}  // namespace

TEST_F(MaterialTest, LoadsShaderColourTextureAndProperties) {
    std::string error;
    auto block = Assets::get<Material>("materials/block.json", error);
    ASSERT_TRUE(block) << error;
    EXPECT_EQ(block->shader, "bend");
    EXPECT_EQ(block->color, Vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(block->getFloat("_Dist"), 20.0f);
    EXPECT_EQ(block->getVector("_QOffset"), Vec4(0));
    // Absent properties read as zero.
    EXPECT_FLOAT_EQ(block->getFloat("_Missing"), 0.0f);
    EXPECT_EQ(block->getVector("_Missing"), Vec4(0));
    // Changes the loaded material in memory, which shows that a property read from the file can be
    // replaced.
    block->setVector("_QOffset", Vec4(2, -1, 0, 0));
    EXPECT_EQ(block->getVector("_QOffset"), Vec4(2, -1, 0, 0));

    auto textured = Assets::get<Material>("materials/textured.json", error);
    ASSERT_TRUE(textured) << error;
    ASSERT_TRUE(textured->mainTexture);
    // Headless: the size and pixels are known, no GL texture exists.
    EXPECT_EQ(textured->mainTexture->width(), 4);
    EXPECT_EQ(textured->mainTexture->height(), 2);
    // Each pixel takes four bytes, so index 4 is the red of the second pixel and index 5 its
    // green.
    EXPECT_EQ(textured->mainTexture->pixels()[4], 0);    // second pixel green
    EXPECT_EQ(textured->mainTexture->pixels()[5], 255);
    EXPECT_EQ(textured->mainTexture->glId(), 0u);
    EXPECT_EQ(textured->mainTexture->imguiId(), nullptr);
    EXPECT_FLOAT_EQ(textured->getFloat("_Glow"), 0.5f);
}

TEST_F(MaterialTest, BadFilesNameTheFileAndTheFault) {
    // Each text is only a piece of the expected message. For the broken texture it is the image's
    // name, so the message must point at the file at fault and not just at the material that uses
    // it.
    const struct {
        const char* path;
        const char* why;
    } cases[] = {
        {"materials/bad_shader.json", "unknown shader 'toon'"},
        {"materials/bad_key.json", "unknown key 'colour'"},
        {"materials/broken_texture.json", "broken.png"},
        {"materials/absent.json", "cannot read the material"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(Assets::get<Material>(c.path, error)) << c.path;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(MaterialTest, RenderersNamingOneMaterialShareIt) {
    loadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "materials/block.json"}]},
        {"name": "B", "components": [{"type": "MeshRenderer", "mesh": "sphere", "material": "materials/block.json",
                                      "color": [1, 0.5, 0.5, 1], "castShadows": false}]}
    ]})");
    auto* a = engine().find("A")->getComponent<MeshRenderer>();
    auto* b = engine().find("B")->getComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->mesh, "sphere");
    EXPECT_FALSE(b->castShadows);
    // Addresses are compared, since two separate copies would also have equal values. B's own
    // "color" in the scene does not split it off from the shared material.
    EXPECT_EQ(&a->sharedMaterial(), &b->sharedMaterial());
    a->sharedMaterial().color = Vec4(0, 1, 0, 1);
    EXPECT_EQ(b->sharedMaterial().color, Vec4(0, 1, 0, 1));
    // A renderer's own copy leaves the others alone.
    b->ownMaterial().color = Vec4(1, 1, 0, 1);
    EXPECT_EQ(a->sharedMaterial().color, Vec4(0, 1, 0, 1));
    EXPECT_EQ(MeshRenderer::active().size(), 2u);
    // Switching off the object takes its renderer out of the active list, which leaves B's at
    // index 0.
    engine().find("A")->setActive(false);
    EXPECT_EQ(MeshRenderer::active().size(), 1u);
    EXPECT_EQ(MeshRenderer::active()[0], b);
}

TEST_F(MaterialTest, SceneNamingABadMaterialFailsToLoad) {
    std::string error;
    EXPECT_FALSE(engine().loadSceneFromText(
        R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "material": "materials/bad_shader.json"}]}]})",
        "test scene", error));
    // The failure has to pass up from the material to the scene: the message names the object that
    // asked for it as well as the unknown shader.
    EXPECT_NE(error.find("'A'"), std::string::npos) << error;
    EXPECT_NE(error.find("toon"), std::string::npos) << error;
}

// The hero and the guard as the content tools make them: every clip still moves a joint each
// figure has, every part is drawn from a mesh that loads and faces out, and nothing but the
// costume covers the hero's body wherever he is drawn.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "anim/Animation.h"
#include "anim/AnimationClip.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/MeshFile.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "scene/Assets.h"
#include "scene/SceneObject.h"
#include "shop/CharBuy.h"
#include "shop/ItemsOn.h"

namespace {

class FiguresContentTest : public GameFixture {};

// A clip track that names a part the figure lacks moves nothing: the clip would play as a still.
TEST_F(FiguresContentTest, EveryClipMovesPartsTheFigureHas) {
    loadScene("game");
    for (const char* figure : {"Hero", "CameraRig/GuardModel"}) {
        SCOPED_TRACE(figure);
        const Animation* anim = engine().find(figure)->getComponent<Animation>();
        ASSERT_NE(anim, nullptr);
        ASSERT_FALSE(anim->clips.empty());
        for (const auto& clip : anim->clips)
            for (const ClipTrack& t : clip->tracks)
                EXPECT_NE(engine().find(t.path.empty() ? figure : std::string(figure) + "/" + t.path), nullptr)
                    << clip->name << " moves '" << t.path << "'";
    }
}

// Each made mesh every level: triangles that face the way their corners' normals point (a part
// turned inside out shows its far side and hides what is inside it), indices in range.
TEST_F(FiguresContentTest, EveryPartIsDrawnFromAMeshThatLoadsAndFacesOut) {
    std::set<std::string> files;
    for (const char* scene : {"game", "menu"}) {
        loadScene(scene);
        for (const auto& root : engine().scene().roots())
            root->visit([&](SceneObject& o) {
                const MeshRenderer* r = o.getComponent<MeshRenderer>();
                if (!r) return;
                if (MeshFile::isPath(r->mesh)) files.insert(r->mesh);
                else EXPECT_NE(Mesh::primitive(r->mesh), nullptr) << o.path() << " draws '" << r->mesh << "'";
            });
    }
    // The hero's and the guard's heads, limbs and turbans, the special costume and the caps at least.
    for (const char* part : {"meshes/hero_head.json", "meshes/hero_arm.json", "meshes/hero_leg.json", "meshes/hero_chest.json",
                             "meshes/hero_sash.json", "meshes/guard_head.json", "meshes/guard_turban.json", "meshes/guard_coat.json",
                             "meshes/sultan_robe.json", "meshes/sultan_cape.json", "meshes/cap_fez.json", "meshes/cap_prime.json"})
        EXPECT_EQ(files.count(part), 1u) << part;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::string error;
        const auto m = Assets::get<MeshFile>(path, error);
        ASSERT_TRUE(m) << error;
        for (size_t l = 0; l < m->levels().size(); ++l) {
            const MeshData& d = *m->levels()[l].data;
            int inward = 0;
            for (size_t i = 0; i < d.indices.size(); i += 3) {
                const MeshVertex &a = d.vertices[d.indices[i]], &b = d.vertices[d.indices[i + 1]], &c = d.vertices[d.indices[i + 2]];
                const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
            }
            EXPECT_EQ(inward, 0) << "level " << l << " of " << d.indices.size() / 3 << " triangles";
        }
    }
}

// The hero's body wears the costume in the menu's street, the shop's turntable and the run
// alike; no part of another colour (a red vest once) lies over it.
TEST_F(FiguresContentTest, OnlyTheCostumeCoversTheHeroWhereverHeIsDrawn) {
    SPrefs::SetInt(SaveKeys::char_, 3);
    for (const char* scene : {"menu", "game"}) {
        SCOPED_TRACE(scene);
        loadScene(scene);
        engine().runFrames(2);
        const SceneObject* model = nullptr;
        std::shared_ptr<Texture> costume;
        if (std::string(scene) == "menu") {
            const CharBuy& shop = *engine().find("Shop")->getComponent<CharBuy>();
            model = shop.PlayerMesh.get(), costume = shop.GreenCostum;
        } else {
            const ItemsOn& items = *engine().find("Hero")->getComponent<ItemsOn>();
            model = items.Mesh1.get(), costume = items.GCostum;
        }
        ASSERT_NE(model, nullptr);
        int clothing = 0;
        const_cast<SceneObject*>(model)->visit([&](SceneObject& o) {
            const MeshRenderer* r = o.getComponent<MeshRenderer>();
            if (!r) return;
            const Material& m = const_cast<MeshRenderer*>(r)->sharedMaterial();
            if (m.mainTexture == costume) {
                ++clothing;
                return;
            }
            const Vec4 c = m.color;
            EXPECT_FALSE(c.x > 0.5f && c.y < 0.3f && c.z < 0.3f) << o.path() << " is red over the blue clothing";
        });
        EXPECT_GE(clothing, 6) << "trousers, tunic, both sleeves and both legs";
    }
}

}  // namespace

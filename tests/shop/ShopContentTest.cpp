// The shop and the outfit as the content tools make them: the menu's shop and the run's hero
// are wired to seven different caps and four different swords, the same ones in both scenes,
// and the clothing takes the costume texture.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "anim/Animation.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "input/InputInjector.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "shop/CharBuy.h"
#include "shop/ItemsOn.h"
#include "screens/MainMenu.h"

namespace {

// What a model looks like: its parts' meshes, colours and textures, placed, in order.
std::string look(const SceneObject& model) {
    std::string out;
    const_cast<SceneObject&>(model).visit([&](SceneObject& o) {
        if (&o == &model) return;
        if (auto* r = o.getComponent<MeshRenderer>()) {
            const Material& m = r->sharedMaterial();
            const Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
            out += r->mesh + "(" + std::to_string(m.color.x) + "," + std::to_string(m.color.y) + "," +
                   std::to_string(m.color.z) + (m.mainTexture ? ",tex" : "") + ")@" + std::to_string(p.y) + "x" +
                   std::to_string(s.x) + ";";
        }
    });
    return out;
}

std::vector<std::string> looks(const std::vector<Ref<SceneObject>>& models) {
    std::vector<std::string> out;
    for (const auto& m : models) out.push_back(look(*m));
    return out;
}

class ShopContentTest : public GameFixture {};

TEST_F(ShopContentTest, TheMenuAndTheRunDressTheHeroFromTheSameSevenCapsAndFourSwords) {
    loadScene("menu");
    engine().runFrames(2);
    const CharBuy& shop = *engine().find("Shop")->getComponent<CharBuy>();
    ASSERT_EQ(shop.Shapki.size(), 7u);
    ASSERT_EQ(shop.Mech.size(), 4u);
    const auto menuCaps = looks(shop.Shapki), menuSwords = looks(shop.Mech);
    EXPECT_EQ(std::set<std::string>(menuCaps.begin(), menuCaps.end()).size(), 7u) << "every cap looks different";
    EXPECT_EQ(std::set<std::string>(menuSwords.begin(), menuSwords.end()).size(), 4u) << "every sword looks different";
    EXPECT_NE(look(*shop.PlayerMesh), look(*shop.PlayerMesh2));
    const std::string menuSultan = look(*shop.PlayerMesh2);
    // The three costume textures are three different pictures.
    EXPECT_NE(shop.StartCostum, shop.RedCostum);
    EXPECT_NE(shop.RedCostum, shop.GreenCostum);
    EXPECT_NE(shop.StartCostum->pixels(), shop.RedCostum->pixels());
    EXPECT_NE(shop.RedCostum->pixels(), shop.GreenCostum->pixels());
    // The chest and the wardrobe open.
    EXPECT_TRUE(shop.animat->isPlaying("Open"));
    EXPECT_TRUE(shop.dooranimat->isPlaying("opendoor"));

    loadScene("game");
    engine().runFrames(1);
    const ItemsOn& hero = *engine().find("Hero")->getComponent<ItemsOn>();
    EXPECT_EQ(looks(hero.capOn), menuCaps);
    EXPECT_EQ(looks(hero.mechOn), menuSwords);
    EXPECT_EQ(look(*hero.Mesh2), menuSultan);
}

// The clothing of the run's hero is the part that takes the costume: every clothing part shows
// the chosen texture, and nothing else does.
TEST_F(ShopContentTest, TheRunsHeroWearsTheSavedCostumeOnHisClothing) {
    SPrefs::SetInt(SaveKeys::char_, 2);
    SPrefs::SetInt(SaveKeys::cap, 4);
    SPrefs::SetInt(SaveKeys::mech, 2);
    loadScene("game");
    engine().runFrames(1);
    const ItemsOn& hero = *engine().find("Hero")->getComponent<ItemsOn>();
    int clothing = 0;
    hero.Mesh1->visit([&](SceneObject& o) {
        if (auto* r = o.getComponent<MeshRenderer>())
            if (r->sharedMaterial().mainTexture == hero.RCostum) ++clothing;
    });
    EXPECT_GE(clothing, 6) << "trousers, shirt, both arms and both legs";
    EXPECT_TRUE(hero.capOn[3]->activeInHierarchy());
    EXPECT_TRUE(hero.mechOn[1]->activeInHierarchy());
    EXPECT_FALSE(hero.Mesh2->activeInHierarchy());
}

// The special costume, the caps and the swords run with the hero: the run's clips move their
// bones as they move his.
TEST_F(ShopContentTest, TheSpecialCostumeAndTheGearMoveWithTheHero) {
    SPrefs::SetInt(SaveKeys::char_, 4);
    loadScene("game");
    engine().runFrames(1);
    auto pose = [&](const std::string& path) { return engine().find(path)->transform().localRotation(); };
    const std::pair<std::string, std::string> bones[] = {{"Hero/Model2/Hips/LegL", "Hero/Model/Hips/LegL"},
                                                         {"Hero/Model2/Hips/Torso/ArmR", "Hero/Model/Hips/Torso/ArmR"},
                                                         {"Hero/Gear/Hips", "Hero/Model/Hips"}};
    const Quat legBefore = pose(bones[0].first);
    engine().runFrames(9);
    for (const auto& [bone, heros] : bones) {
        const Quat a = pose(bone), b = pose(heros);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << bone << " takes the pose of " << heros;
    }
    EXPECT_LT(std::abs(glm::dot(pose(bones[0].first), legBefore)), 0.9999f) << "the legs swing";
}

// In the menu the shop's turntable turns the street's hero while the shop is open.
TEST_F(ShopContentTest, ASwipeOnTheOpenShopTurnsTheHero) {
    loadScene("menu");
    engine().runFrames(2);
    CharBuy& shop = *engine().find("Shop")->getComponent<CharBuy>();
    Transform& hero = engine().find("Hero")->transform();
    const Vec3 before = hero.forward();
    engine().find("Menu")->getComponent<MainMenu>()->Shop();
    shop.Shoped();
    engine().runFrames(1);
    ASSERT_TRUE(engine().find("Menu/ShopMenu")->activeInHierarchy());
    InputInjector::touchDown(3, Vec2(300, 500));
    engine().runFrames(1);
    InputInjector::touchMove(3, Vec2(200, 500));
    engine().runFrames(11);  // seen on the first, ten turns after it
    InputInjector::touchUp(3, Vec2(200, 500));
    engine().runFrames(1);
    const float turned = std::acos(std::clamp(glm::dot(before, hero.forward()), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
    EXPECT_NEAR(turned, 33.0f, 0.1f);
}

}  // namespace

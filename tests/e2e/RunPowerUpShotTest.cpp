// The run in the real window at the moments a player must see: the magnet drawing coins in, the
// flight on the carpet, the revive offer and the lost run's results. Set BD_SHOT_DIR to keep the
// pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "WindowShot.h"
#include "WindowedGame.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "physics/SphereCollider.h"
#include "render/Light.h"
#include "runner/Controller.h"
#include "runner/HookahGlow.h"
#include "scene/SceneLoader.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"

namespace {

class RunPowerUpShotTest : public WindowedGame {
protected:
    Controller* hero = nullptr;

    void SetUp() override {
        WindowedGame::SetUp();
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
        engine().runFrames(150);
        SceneObject* h = engine().findWithTag("Player");
        ASSERT_NE(h, nullptr);
        hero = h->getComponent<Controller>();
    }
    void keep(const std::string& name) {
        const std::filesystem::path file = saves.path() / (name + ".png");
        ASSERT_TRUE(screenshot(file));
        if (const char* dir = std::getenv("BD_SHOT_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // Something with this tag right in front of the hero's probes, as the street would bring it.
    void placeAhead(const char* tag, float y) {
        SceneObject& o = engine().createObject(std::string("Placed_") + tag);
        o.setTag(tag);
        o.transform().setPosition(hero->transform().position() + Vec3(0.0f, y, 0.7f));
        auto& s = o.addComponent<SphereCollider>();
        s.setTrigger(true);
        s.setRadius(0.2f);
    }
};

TEST_F(RunPowerUpShotTest, TheMagnetDrawsCoinsIn) {
    placeAhead("mag", 0.8f);
    engine().tick();
    ASSERT_TRUE(ControllerState::magnetOn);
    // A handful of coins scattered over the field, as a row of the street would pass through it.
    SceneObject& coin = Templates::get("templates/pickups/coin.json");
    const Vec3 centre = hero->magObj2->transform().position();
    for (int k = 0; k < 12; ++k)
        engine().instantiate(coin, centre + Vec3(-3.0f + 1.5f * (k % 5), -0.8f, 2.0f + 1.5f * (k / 5)), Quat(1, 0, 0, 0));
    const int coins = ControllerState::coinCount;
    engine().runFrames(6);
    keep("magnet-pull");
    engine().runFrames(60);
    EXPECT_GE(ControllerState::coinCount - coins, 10) << "the magnet took too few coins";
}

TEST_F(RunPowerUpShotTest, TheCarpetFlies) {
    placeAhead("jetPuck", 0.8f);
    engine().runFrames(90);
    ASSERT_TRUE(ControllerState::jPuck);
    EXPECT_TRUE(hero->kover->activeInHierarchy());
    EXPECT_GT(hero->transform().position().y, 2.0f);
    keep("flight");
}

TEST_F(RunPowerUpShotTest, ALampOffersAReviveAndWithoutItTheRunIsLost) {
    ControllerState::roundLife = 1;
    placeAhead("blocks", 1.4f);
    engine().runFrames(20);
    ASSERT_TRUE(ControllerState::lifesave);
    EXPECT_TRUE(PauseMenuState::Pause);
    // The crash's beat first, then the offer.
    engine().runFrames(static_cast<int>(60 * CrashBeat::kLength));
    EXPECT_TRUE(hero->saveButton->activeInHierarchy());
    keep("revive-offer");
    // Nobody presses it: 4 s later the run is lost, the results follow 2.5 s after.
    engine().runFrames(60 * 7);
    EXPECT_TRUE(ControllerState::die);
    EXPECT_FALSE(hero->saveButton->activeInHierarchy());
    EXPECT_TRUE(hero->gameOv->activeInHierarchy());
    keep("death");
}

// The hookah's light at the flicker's highest draw: shown through the glow's tone map the
// street under the hero keeps its colour; the raw draw, as it was shown before, turns it white.
TEST_F(RunPowerUpShotTest, TheHookahLightNeverWashesTheStreetToWhite) {
    placeAhead("kalyan", 0.8f);
    engine().runFrames(3);
    ASSERT_TRUE(hero->narik);
    // Held at one intensity: the flicker is stopped so its draws do not replace it.
    auto brightestOfTheStreet = [&](float intensity, const char* name) {
        hero->narik = false;
        hero->l1->intensity = intensity;
        engine().runFrames(1);
        keep(name);
        const WindowShot shot = WindowShot::load(saves.path() / (std::string(name) + ".png"));
        EXPECT_FALSE(shot.empty());
        // The lower right of the window, where the street runs beside the hero and the guard
        // (their white clothes are white in any light).
        int brightest = 0;
        for (int y = shot.height * 2 / 3; y < shot.height; ++y)
            for (int x = shot.width * 13 / 20; x < shot.width; ++x) {
                const auto c = shot.at(x, y);
                brightest = std::max(brightest, std::min({c[0], c[1], c[2]}));
            }
        return brightest;
    };
    EXPECT_LT(brightestOfTheStreet(HookahGlow::toneMap(HookahGlow::kHighestDraw), "hookah-brightest"), 250)
        << "the street turns white under the hookah's light";
    EXPECT_GE(brightestOfTheStreet(HookahGlow::kHighestDraw, "hookah-raw"), 250)
        << "the raw draw no longer lights the street: this test sees nothing";
    resize(1280, 720);
    hero->l1->intensity = HookahGlow::toneMap(HookahGlow::kHighestDraw);
    engine().runFrames(1);
    keep("hookah-brightest-landscape");
}

}  // namespace

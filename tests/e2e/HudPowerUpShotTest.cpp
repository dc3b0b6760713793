// The HUD with three power-ups running, in the real window: each timer ring carries the picture
// of its power-up, the one about to end blinks, and the hero blinks through the grace after a
// revive; in portrait and landscape. BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "WindowShot.h"
#include "WindowedGame.h"
#include "app/Engine.h"
#include "core/RunState.h"
#include "physics/SphereCollider.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "ui/UiRect.h"

namespace {

using C = ControllerState;
using Colour = WindowShot::Colour;

bool steel(const Colour& c) { return std::min({c[0], c[1], c[2]}) > 150 && std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}) < 45; }
bool bootBlue(const Colour& c) { return c[2] > 120 && c[2] > c[0] + 60; }
bool coinGold(const Colour& c) { return c[0] > 150 && c[1] > 90 && c[2] < 80; }
bool magnetRed(const Colour& c) { return c[0] > 150 && c[1] < 80 && c[2] < 80; }

class HudPowerUpShotTest : public WindowedGame {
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
    WindowShot keep(const std::string& name) {
        const std::filesystem::path file = saves.path() / (name + ".png");
        EXPECT_TRUE(screenshot(file));
        if (const char* dir = std::getenv("BD_SHOT_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return WindowShot::load(file);
    }
    // A pick-up with this tag right in front of the hero's probes, taken on the next frames.
    void pickUp(const char* tag) {
        SceneObject& o = engine().createObject(std::string("Placed_") + tag);
        o.setTag(tag);
        o.transform().setPosition(hero->transform().position() + Vec3(0.0f, 0.8f, 0.7f));
        auto& s = o.addComponent<SphereCollider>();
        s.setTrigger(true);
        s.setRadius(0.2f);
        engine().runFrames(3);
    }
    static Rect rectOf(const std::string& path) {
        SceneObject* o = Engine::get().find("HUD/PowerUps/" + path);
        return o ? UiRect::rectOf(*o) : Rect{};
    }
};

TEST_F(HudPowerUpShotTest, EachRingCarriesItsPowerUpsPictureAndTheEndingOneBlinks) {
    for (const char* tag : {"mag", "bote", "x2"}) pickUp(tag);
    ASSERT_TRUE(C::magnetOn && C::botOn && C::x2On);
    const WindowShot shot = keep("hud-three-power-ups");
    ASSERT_FALSE(shot.empty());
    // The magnet's steel tips, the boots' blue, the second coin's gold: in the ring of that
    // power-up, whose own colour is none of them.
    EXPECT_GE(shot.count(rectOf("Magnet/Icon"), steel), 15) << "no magnet in the magnet's ring";
    EXPECT_GE(shot.count(rectOf("Boots/Icon"), bootBlue), 80) << "no boots in the boots' ring";
    EXPECT_GE(shot.count(rectOf("X2/Icon"), coinGold), 80) << "no coins in the double coins' ring";

    // The magnet in its last two seconds: dimmed, then bright a third of a second later.
    C::timer7 = C::MagnetTime - 1.8f;
    engine().runFrames(1);
    const WindowShot dimmed = keep("hud-magnet-blinks");
    C::timer7 = C::MagnetTime - 1.5f;
    engine().runFrames(1);
    const WindowShot bright = keep("hud-magnet-bright");
    const int redDimmed = dimmed.count(rectOf("Magnet"), magnetRed), redBright = bright.count(rectOf("Magnet"), magnetRed);
    EXPECT_GT(redBright, 200);
    EXPECT_LT(redDimmed, redBright / 2) << "the ending magnet's ring does not blink";

    // Revived: the hero blinks through the grace (look at the pictures).
    C::roundLife = 1;
    C::lifesave = true;
    hero->SavedLife();
    engine().runFrames(2);
    keep("hero-grace-faded");
    resize(1280, 720);
    keep("hud-three-power-ups-landscape");
    EXPECT_TRUE(C::magnetOn && C::botOn && C::x2On);
}

}  // namespace

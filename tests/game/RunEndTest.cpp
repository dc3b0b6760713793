// The end of a run on the shipped content, where the hero, the HUD, the magnet and the scene
// change meet: the hero dies once, and the results show exactly what the purse got.
#include <string>

#include "GameFixture.h"
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "physics/SphereCollider.h"
#include "runner/Controller.h"
#include "scene/Layers.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "screens/PauseMenu.h"
#include "ui/Text.h"

namespace {

class RunEndTest : public GameFixture {
protected:
    // Runs until the hero dies, for at most `seconds`; false if he lives on.
    bool runUntilDeath(double seconds) {
        const int frames = static_cast<int>(seconds / kFrameTime);
        for (int i = 0; i < frames && !Controller::die; ++i) engine().tick();
        return Controller::die;
    }
    // A pick-up of the street's kind at `at` (its pivot on the road, its trigger at hip height).
    SceneObject& pickUp(const char* tag, const Vec3& at) {
        SceneObject& o = engine().createObject(tag);
        o.setTag(tag);
        o.setLayer(Layers::nameToLayer("Pickup"));
        o.transform().setPosition(at);
        auto& trigger = o.addComponent<SphereCollider>();
        trigger.setTrigger(true);
        trigger.setRadius(0.5f);
        trigger.setCenter(Vec3(0.0f, 0.8f, 0.0f));
        return o;
    }
};

TEST_F(RunEndTest, ButtonsPressedWhileDeadDoNotRunTheDeathAgain) {
    // "Run again" and "Menu" on the results panel clear the pause for the frame before the scene
    // changes, while the hero still stands at what killed him.
    for (const char* button : {"Rest2", "MainMenu"}) {
        SCOPED_TRACE(button);
        restart(3);
        SPrefs::SetInt(SaveKeys::acoin, 40);
        loadScene("game");
        LogCapture log;
        // Nobody swipes: the hero runs into the first obstacle in his lane.
        ASSERT_TRUE(runUntilDeath(40.0));
        engine().runSeconds(3.0);  // the results panel is up
        ASSERT_EQ(log.count("Ads Shows"), 1);
        PauseMenu* hud = firstComponent<PauseMenu>();
        ASSERT_NE(hud, nullptr);
        const std::string shown = hud->goCoins->text;
        const int purse = SPrefs::GetInt(SaveKeys::acoin);
        EXPECT_EQ(std::to_string(purse - 40), shown);
        const int loads = engine().sceneLoads();
        engine().queueOperation(*hud, button);
        for (int i = 0; i < 10 && engine().sceneLoads() == loads; ++i) engine().tick();
        ASSERT_NE(engine().sceneLoads(), loads) << "the scene did not change";
        EXPECT_EQ(log.count("Ads Shows"), 1) << "the death routine ran again";
        EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), purse);
    }
}

TEST_F(RunEndTest, TheResultsShowWhatThePurseGotWithTheMagnetOn) {
    restart(3);
    SPrefs::SetInt(SaveKeys::acoin, 40);
    loadScene("game");
    SceneObject* hero = engine().findWithTag("Player");
    ASSERT_NE(hero, nullptr);
    engine().runFrames(30);
    pickUp("mag", hero->transform().position() + Vec3(0.0f, -0.1f, 0.7f));
    engine().runFrames(2);
    ASSERT_TRUE(Controller::magnetOn);
    ASSERT_TRUE(runUntilDeath(40.0));
    // A coin that the magnet's field reaches as the run is lost.
    pickUp("coin", hero->transform().position() + Vec3(1.5f, 0.0f, 3.0f));
    engine().runSeconds(3.0);
    PauseMenu* hud = firstComponent<PauseMenu>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->goCoins->text, std::to_string(SPrefs::GetInt(SaveKeys::acoin) - 40));
    EXPECT_EQ(Controller::coinCount, SPrefs::GetInt(SaveKeys::acoin) - 40);
}

}  // namespace

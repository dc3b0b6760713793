// A crash the player can read, on the shipped content: for a second after it the view holds on
// the hero and what he met, which is marked; the advert (or the revive offer's button) comes
// after that second at every frame rate; the results panel names what ended the run.
#include <cmath>

#include <glm/trigonometric.hpp>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/HouseAdNetwork.h"
#include "ads/MobileAds.h"
#include "core/CrashCause.h"
#include "core/RunState.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "scene/Transform.h"
#include "screens/PauseMenu.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "world/Generation.h"
#include "world/GuardFollow.h"

namespace {

class CrashBeatTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // The beat's length is read from the advert that follows it: the session's first deaths
        // are not held back here.
        unpacedAdverts();
    }

    template <class T>
    T* find() {
        T* found = nullptr;
        for (const auto& root : engine().scene().roots())
            root->visit([&](SceneObject& o) {
                if (!found) found = o.getComponent<T>();
            });
        return found;
    }

    // A run at the frame time `dt`; with the advert manager brought along from the menu, its
    // adverts loaded, when `adverts` is set.
    Controller& startRun(float dt, bool adverts) {
        restart(3);
        engine().setFixedFrameTime(dt);
        if (adverts) {
            loadScene("menu");
            engine().runSeconds(HouseAdNetwork::get().loadSeconds() + 0.1);
        }
        loadScene("game");
        engine().tick();  // start: the blocks switch on their variants
        hero = engine().findWithTag("Player");
        return *hero->getComponent<Controller>();
    }

    // Only `name` of `variant` stays on the second block, and the hero runs in its lane.
    SceneObject& only(Controller& c, const std::string& variant, const std::string& name) {
        const auto& queue = engine().find("Track")->getComponent<Generation>()->queue();
        SceneObject* block = std::next(queue.begin())->get();
        for (const char* v : {"Geo/Variant1", "Geo/Variant2", "Geo/Variant3"}) block->transform().find(v)->setActive(false);
        SceneObject* on = block->transform().find(variant);
        on->setActive(true);
        for (SceneObject* o : on->transform().children()) o->setActive(o->name() == name);
        SceneObject* obstacle = on->transform().find(name);
        const float x = obstacle->transform().position().x;
        c.sw = x;
        hero->transform().setPosition(Vec3(x, 0.1f, 0.0f));
        return *obstacle;
    }

    // Frames until `done`, at most `seconds` of them; -1 if it never came.
    template <class Done>
    int framesUntil(const Done& done, float seconds, float dt) {
        for (int i = 0; i < static_cast<int>(seconds / dt); ++i) {
            if (done()) return i;
            engine().tick();
        }
        return done() ? static_cast<int>(seconds / dt) : -1;
    }

    static std::vector<Vec4> colors(SceneObject& obstacle) {
        std::vector<Vec4> out;
        obstacle.visit([&](SceneObject& o) {
            if (auto* r = o.getComponent<MeshRenderer>(); r && o.name() != "Shade") out.push_back(r->color);
        });
        return out;
    }
    static bool marked(SceneObject& obstacle) {
        for (const Vec4& c : colors(obstacle))
            if (c.y < 0.8f) return true;  // pulled towards red
        return false;
    }

    // Inside the portrait window's picture (the narrower one), with a margin.
    bool inView(const Vec3& p) const {
        const Vec3 v = Camera::main()->transform().inverseTransformPoint(p);
        const float up = std::tan(glm::radians(Camera::main()->fieldOfView * 0.5f)) * 0.95f;
        const float side = up * 540.0f / 960.0f;
        return v.z > 0.3f && std::abs(v.y) < up * v.z && std::abs(v.x) < side * v.z;
    }
    float viewDistance() const {
        const Vec3 d = Camera::main()->transform().position() - hero->transform().position();
        return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

    SceneObject* hero = nullptr;
};

TEST_F(CrashBeatTest, ABeatOfASecondOnTheMarkedObstacleBeforeTheAdvertOrTheOffer) {
    struct Case {
        float dt;
        bool lamp;  // a revive offer follows the beat instead of the death's advert
        const char* variant;
        const char* obstacle;  // the crates he runs into, or the sacks he trips on as the guard comes
    };
    std::vector<Case> cases;
    for (const float dt : {1.0f / 20.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
        cases.push_back({dt, false, "Geo/Variant1", "Crates"});
        cases.push_back({dt, false, "Geo/Variant2", "Sacks"});
        cases.push_back({dt, true, "Geo/Variant1", "Crates"});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.obstacle) + (k.lamp ? ", a lamp in hand" : ", no lamp") + ", frame time " +
                     std::to_string(k.dt));
        LogCapture log;
        Controller& c = startRun(k.dt, !k.lamp);
        SceneObject& crates = only(c, k.variant, k.obstacle);
        const std::vector<Vec4> before = colors(crates);
        ASSERT_FALSE(marked(crates));
        Controller::roundLife = k.lamp ? 1 : 0;
        ASSERT_GE(framesUntil([] { return Controller::die || Controller::lifesave; }, 6.0f, k.dt), 0) << "no crash";

        SceneObject& button = *c.saveButton;
        EXPECT_TRUE(marked(crates));
        bool lost = false, closer = false, early = false, unmarked = false;
        float from = viewDistance();
        // What follows the beat: the advert covers the screen, or the offer's button shows.
        const auto followed = [&] { return k.lamp ? button.activeSelf() : MobileAds::fullScreenShowing(); };
        int frames = 0;
        for (; frames < static_cast<int>(3.0f / k.dt) && !followed(); ++frames) {
            // The hero (his middle, as he falls) and the crates stay in the picture, and the view
            // does not close in on him.
            lost = lost || !inView(hero->transform().position() + Vec3(0.0f, 0.5f, 0.0f)) ||
                   !inView(crates.transform().position() + Vec3(0.0f, 0.75f, 0.0f));
            closer = closer || viewDistance() < from - 1e-3f;
            from = viewDistance();
            unmarked = unmarked || !marked(crates);
            early = early || MobileAds::fullScreenShowing() || button.activeSelf();
            engine().tick();
        }
        ASSERT_TRUE(followed()) << "nothing followed the crash";
        EXPECT_NEAR(frames * k.dt, CrashBeat::kLength, 0.5f * k.dt) << "the beat's length";
        EXPECT_FALSE(lost) << "the hero or what he met left the picture during the beat";
        EXPECT_FALSE(closer) << "the view closed in during the beat";
        EXPECT_FALSE(unmarked);
        EXPECT_FALSE(early);
        if (!k.lamp) {
            EXPECT_EQ(log.count("HandleAdOpened event received"), 1);
            EXPECT_EQ(log.count("Ads Shows"), 1) << "the death routine ran once, at the crash";
            continue;
        }
        // The offer's 4 s and its ring start with the button.
        PauseMenu& hud = *find<PauseMenu>();
        EXPECT_NEAR(hud.SavB->fillAmount, 1.0f, 0.25f * k.dt) << "the ring when the offer shows";
        engine().queueOperation(c, "SavedLife");
        engine().tick();
        engine().tick();
        EXPECT_FALSE(Controller::lifesave);
        EXPECT_EQ(colors(crates), before) << "revived, the crates are themselves again";
    }
}

TEST_F(CrashBeatTest, TheResultsNameWhatEndedTheRun) {
    struct Case {
        const char* variant;  // none: he falls off the street
        const char* obstacle;
        int lamps;            // one: the offer lapses, and the crash that opened it is the cause
        const char* words;
    };
    const Case cases[] = {
        {"Geo/Variant3", "Cart2", 0, "Hit a cart"},
        {"Geo/Variant3", "Cart2", 1, "Hit a cart"},
        {"Geo/Variant1", "Crates", 0, "Hit the crates"},
        {"Geo/Variant3", "HighCrates", 0, "Hit the crates"},
        {"Geo/Variant2", "CarpetA", 0, "Hit a carpet"},
        {"Geo/Variant2", "Sacks", 0, "Caught by the guard"},
        {nullptr, nullptr, 0, "Fell off the street"},
    };
    constexpr float dt = 1.0f / 60.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.words + std::string(k.lamps ? ", the offer lapsed" : ""));
        Controller& c = startRun(dt, false);
        Text* title = c.gameOv->transform().find("Shade/Box/Title")->getComponent<Text>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text, "Caught!") << "before a crash";
        if (k.variant) {
            only(c, k.variant, k.obstacle);
            Controller::roundLife = k.lamps;
        } else {
            only(c, "Geo/Variant1", "Crates");
            hero->transform().setPosition(Vec3(0.0f, -20.0f, 0.0f));
        }
        ASSERT_GE(framesUntil([&] { return c.gameOv->activeInHierarchy(); }, 16.0f, dt), 0) << "no results";
        EXPECT_EQ(title->text, k.words);
    }
}

}  // namespace

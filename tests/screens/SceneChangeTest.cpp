// Leaving a scene through the screens' buttons: every next scene starts unpaused.
#include <gtest/gtest.h>

#include <functional>

#include "ScreensFixture.h"
#include "core/RunState.h"
#include "screens/MainMenu.h"
#include "scene/TypeRegistry.h"
#include "screens/PauseMenu.h"

namespace {

// Uses whole scenes, not the HUD alone, because the operations under test load other scenes.
class SceneChangeTest : public ScreensFixture {};

TEST_F(SceneChangeTest, EachWayOutStartsTheNextSceneUnpaused) {
    struct Case {
        const char* from;
        const char* component;
        const char* op;
        const char* to;
    };
    const Case cases[] = {
        {"game", "PauseMenu", "Rest", "game"},
        {"game", "PauseMenu", "Rest2", "game"},
        {"game", "PauseMenu", "MainMenu", "menu"},
        {"menu", "MainMenu", "StartGame", "loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        loadScene(c.from);
        frames(2);
        // Set after the scene has run its frames and just before the operation, so the flag is
        // true when the scene is left.
        PauseMenuState::Pause = true;
        SceneObject& owner = object(std::string(c.from) == "game" ? "HUD" : "Menu");
        Component* comp = nullptr;
        // The table holds component names as text, so the component is found by its registered
        // type name.
        for (const auto& k : owner.components())
            if (k->type().name == c.component) comp = k.get();
        ASSERT_NE(comp, nullptr);
        // The operation is only queued here; the next frame carries it out and changes the scene.
        engine().queueOperation(*comp, c.op);
        frames(1);
        EXPECT_EQ(engine().scene().name(), c.to);
        EXPECT_FALSE(PauseMenuState::Pause);
        // Further frames show that nothing in the new scene sets the flag again.
        frames(2);
        EXPECT_FALSE(PauseMenuState::Pause);
    }
}

}  // namespace

#pragma once
#include <string>

#include "GameFixture.h"
#include "scene/SceneObject.h"

class Image;
class Text;

// The shipped screens, headless, on a fresh save folder: the menu scene, the loading scene, or
// the run scene's screens alone (its HUD and results panel without the street, so nothing but
// the test moves the run state).
class ScreensFixture : public GameFixture {
protected:
    void SetUp() override;  // with the shipped build list
    void TearDown() override;
    // The roots "HUD" and "ResultsPanel" of content/scenes/game.json, as a scene of their own
    // (with an empty "Hero" for the revive button to name).
    void loadHudOnly();

    SceneObject& object(const std::string& path);
    Text& text(const std::string& path);
    Image& image(const std::string& path);
    // Presses the button as a tap does and runs the frame in which its work is done.
    void press(const std::string& path);
    void frames(int n = 1) { engine().runFrames(n); }
};

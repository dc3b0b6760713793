#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowedGame.h"
#include "scene/Math.h"

// The game in its real window (WindowedGame) at the menu's quality, for tests that tap buttons
// where they are drawn and read back the frames.
class MenuWindow : public WindowedGame {
public:
    struct Shot {
        int width = 0, height = 0;
        std::vector<uint8_t> px;  // RGBA rows from the top
        Vec3 at(int x, int y) const;
        // Pixels of a region (fractions of the picture) for which `test` holds.
        template <class F>
        int count(float fx0, float fy0, float fx1, float fy1, F test) const {
            int n = 0;
            for (int y = static_cast<int>(fy0 * height); y < static_cast<int>(fy1 * height); ++y)
                for (int x = static_cast<int>(fx0 * width); x < static_cast<int>(fx1 * width); ++x)
                    if (test(at(x, y))) ++n;
            return n;
        }
    };

protected:
    void SetUp() override;

    void loadScene(const std::string& name);
    SceneObject& object(const std::string& path);
    // A tap in the middle of a control, as a finger would; then a few frames.
    void tap(const std::string& path);
    void frames(int n);
    // The frame now on screen; BD_SHOT_DIR=DIR also keeps it as DIR/name.png.
    Shot shot(const std::string& name);
    void resize(int width, int height);
    // Tests share one display, where windows come and go: the focus they take from this one is
    // not a player's, so the scene's focus-loss pause is switched off.
    void ignoreFocusLoss();
    // On the menu: waits for the day's gift to be worked out and closes its panel if it came up,
    // as a player does on a first launch.
    void closeGiftPanel();
    // Waits until the named scene is running (the loading screen goes through in the background).
    void waitForScene(const std::string& name, int maxFrames = 600);
};

// F12 in the real window: the next frame goes to a numbered PNG beside the pictures already
// there (none is overwritten), exactly as it was shown, and the log says where.
#include <gtest/gtest.h>

#include <SDL.h>

#include "WindowShot.h"
#include "WindowedGame.h"
#include "render/RenderSystem.h"

namespace {

class ScreenshotKeyTest : public WindowedGame {};

TEST_F(ScreenshotKeyTest, EachPressWritesTheShownFrameUnderANewNumber) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
    engine().runFrames(3);
    const auto folder = saves.path() / "screenshots";
    render->setScreenshotFolder(folder);
    std::filesystem::create_directories(folder);
    saves.write("screenshots/shot-0001.png", "a player's older picture");

    LogCapture logged;
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&press);
    engine().runFrames(1);
    int w = 0, h = 0;
    const auto shown = pixels(w, h);  // the frame drawn after the press, the one the shot holds
    key(SDL_SCANCODE_F12);  // a second press

    const WindowShot first = WindowShot::load(folder / "shot-0002.png");
    ASSERT_FALSE(first.empty()) << "no shot-0002.png";
    EXPECT_TRUE(std::filesystem::exists(folder / "shot-0003.png"));
    EXPECT_EQ(std::filesystem::file_size(folder / "shot-0001.png"), std::string("a player's older picture").size());
    ASSERT_EQ(first.width, w);
    ASSERT_EQ(first.height, h);
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto c = first.at(x, y);
            const size_t i = (static_cast<size_t>(y) * w + x) * 4;
            if (c[0] != shown[i] || c[1] != shown[i + 1] || c[2] != shown[i + 2]) ++differing;
        }
    EXPECT_EQ(differing, 0);
    const auto lines = logged.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Screenshot saved: " + (folder / "shot-0002.png").string()), lines.end());
}

// A folder that cannot be made (a file stands in its place): the log says the shot was not saved
// and why, and the game goes on drawing.
TEST_F(ScreenshotKeyTest, AFolderThatCannotBeWrittenIsSaidInTheLog) {
    std::string error;
    ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
    const auto blocked = saves.write("screenshots", "a file, not a folder");
    render->setScreenshotFolder(blocked);
    LogCapture logged;
    const int64_t drawn = render->framesDrawn();
    key(SDL_SCANCODE_F12);
    EXPECT_EQ(logged.count("Screenshot not saved: cannot write " + (blocked / "shot-0001.png").string()), 1);
    EXPECT_EQ(logged.count("Screenshot saved"), 0);
    EXPECT_GT(render->framesDrawn(), drawn);
}

}  // namespace

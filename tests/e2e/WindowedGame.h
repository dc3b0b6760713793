#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "scene/Math.h"

class RenderSystem;

// The game as it ships, in the real window under a display: every engine service of a windowed
// run, the real content and build list, and a fresh save folder of its own. Input arrives as
// SDL events, the way the window delivers a player's touches and keys.
class WindowedGame : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resizes the window and runs the frames that bring the new size in.
    void resize(int width, int height);
    // A tap (finger down, then up a frame later) at a point in window pixels from the top-left.
    void tap(Vec2 at);
    void tapObject(const std::string& path);
    void key(int sdlScancode);
    // Runs frames until `done` holds, at most `limit`; false when it never did.
    template <class F>
    bool runUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine().tick();
        }
        return done();
    }
    std::vector<uint8_t> pixels(int& width, int& height) const;
    bool screenshot(const std::filesystem::path& file) const;

    TempDir saves;
    RenderSystem* render = nullptr;
};

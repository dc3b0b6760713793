// A run started directly (--scene game) under a real window: the run scene plays, the bot swipes,
// and a screenshot after ten seconds shows the street, the hero in his red vest and the sky's haze.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "EngineFixture.h"
#include "RunGame.h"

namespace {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::string& file) { data_ = stbi_load(file.c_str(), &w_, &h_, &n_, 3); }
    ~Picture() {
        if (data_) stbi_image_free(data_);
    }
    bool loaded() const { return data_ != nullptr; }
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb at(int x, int y) const {
        const unsigned char* p = data_ + (y * w_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Share of the pixels of a region for which `test` holds.
    template <class F>
    double share(int x0, int y0, int x1, int y1, F test) const {
        int hit = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (test(at(x, y))) ++hit;
        return all ? static_cast<double>(hit) / all : 0.0;
    }

private:
    unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0, n_ = 0;
};

bool sand(Rgb c) { return c.r > 150 && c.g > 100 && c.b < c.g && c.r > c.b + 40; }
bool vestRed(Rgb c) { return c.r > 120 && c.g < 70 && c.b < 80; }

TEST(RunSceneShotTest, APlainStartPlaysTheRunAndShowsTheStreetChase) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    const std::string shot = (dir.path() / "run.png").string();
    const GameRun r = runGame({"--scene", "game", "--bot", "--seed", "5", "--frames", "600", "--fixed-dt", "0.0166667", "--data-dir",
                               dir.path().string(), "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto summary = nlohmann::json::parse(r.lastLine());
    EXPECT_EQ(summary["scene"], "game");
    EXPECT_GT(summary["distance"].get<double>(), 30.0);
    EXPECT_GT(summary["swipes"].get<int>(), 0);

    Picture p(shot);
    ASSERT_TRUE(p.loaded());
    ASSERT_EQ(p.width(), 540);
    ASSERT_EQ(p.height(), 960);
    // The haze over the far end of the street: bright and warm at the top middle.
    const Rgb haze = p.at(270, 30);
    EXPECT_GT(haze.r, 180);
    EXPECT_GE(haze.r, haze.b);
    // The sandy road fills much of the lower half, between the houses.
    EXPECT_GT(p.share(100, 560, 440, 940, sand), 0.25);
    // The hero's red vest in the middle of the picture.
    EXPECT_GT(p.share(120, 380, 420, 820, vestRed), 0.003);
}

// Two processes with the same seed and frame time draw the same picture, pixel for pixel: nothing
// on the street may be left to the order in which the renderer happens to meet things (two faces
// in one plane showed whichever was drawn first, and that followed where the heap put them).
TEST(RunSceneShotTest, TheSameSeedDrawsTheSamePictureInEveryProcess) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    std::vector<std::string> shots;
    for (int i = 0; i < 2; ++i) {
        const std::string shot = (dir.path() / ("same-" + std::to_string(i) + ".png")).string();
        const std::filesystem::path data = dir.path() / ("data-" + std::to_string(i));
        std::filesystem::create_directories(data);
        const GameRun r = runGame({"--scene", "game", "--seed", "7", "--frames", "90", "--fixed-dt", "0.0166667", "--quality",
                                   "2", "--data-dir", data.string(), "--screenshot", shot});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        shots.push_back(shot);
    }
    Picture a(shots[0]), b(shots[1]);
    ASSERT_TRUE(a.loaded() && b.loaded());
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.height(), b.height());
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) {
                if (differing++ == 0) firstX = x, firstY = y;
            }
        }
    EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "): " << shots[0] << " against " << shots[1];
}

}  // namespace

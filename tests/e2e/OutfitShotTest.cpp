// The outfit chosen in the shop on the hero of a real run: the saved keys are written to a data
// folder, the game runs in its window, and the screenshot shows the cap on the hero's head, the
// sword at his hip and the costume's colours. BD_SHOT_DIR=DIR keeps the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <stb/stb_image.h>

#include "EngineFixture.h"
#include "RunGame.h"
#include "core/SPrefs.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"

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
    Rgb at(int x, int y) const {
        const unsigned char* p = data_ + (y * w_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int count(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(at(x, y))) ++n;
        return n;
    }

private:
    unsigned char* data_ = nullptr;
    int w_ = 0, h_ = 0, n_ = 0;
};

// Writes the outfit keys to a fresh data folder as the shop would have stored them.
void saveOutfit(const std::filesystem::path& dir, int costume, int cap, int sword) {
    std::string error;
    ASSERT_TRUE(SaveSystem::start(dir, EngineFixture::sourceContentDir(), error)) << error;
    SPrefs::SetInt(SaveKeys::char_, costume);
    SPrefs::SetInt(SaveKeys::cap, cap);
    SPrefs::SetInt(SaveKeys::mech, sword);
    ASSERT_TRUE(PrefStore::save());
    PrefStore::close();
}

std::string runShot(const TempDir& dir, const std::string& name) {
    const std::string shot = (dir.path() / (name + ".png")).string();
    const GameRun r = runGame({"--scene", "game", "--seed", "5", "--frames", "90", "--fixed-dt", "0.0166667", "--data-dir",
                               (dir.path() / "data").string(), "--screenshot", shot});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (const char* keep = std::getenv("BD_SHOT_DIR"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / (name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    return shot;
}

// The hero stands in the middle lane: his head near (270, 575), his body below it.
constexpr int kHeadX0 = 215, kHeadY0 = 500, kHeadX1 = 325, kHeadY1 = 600;
constexpr int kBodyX0 = 180, kBodyY0 = 590, kBodyX1 = 360, kBodyY1 = 850;

bool rastaGreen(Rgb c) { return c.g > 90 && c.g > c.r + 40 && c.g > c.b + 40; }
bool rastaYellow(Rgb c) { return c.r > 170 && c.g > 140 && c.b < 60; }
bool crimson(Rgb c) { return c.r > 100 && c.g < 40 && c.b < 60; }
bool royalBlue(Rgb c) { return c.b > 110 && c.b > c.r + 60; }
bool robePurple(Rgb c) { return c.r > 50 && c.b > 70 && c.g < 50 && c.b > c.g + 40; }
bool steel(Rgb c) { return c.r > 150 && c.b > 150 && std::abs(c.r - c.b) < 30 && c.g > 140; }

TEST(OutfitShotTest, TheRunShowsTheCapSwordAndCostumeChosenInTheShop) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir plain, dressed, blue, sultan;
    saveOutfit(plain.path() / "data", 0, 0, 0);
    saveOutfit(dressed.path() / "data", 2, 5, 3);
    saveOutfit(blue.path() / "data", 3, 6, 0);
    saveOutfit(sultan.path() / "data", 4, 5, 1);
    const Picture p0(runShot(plain, "outfit_plain"));
    const Picture p1(runShot(dressed, "outfit_red_rasta_sword3"));
    const Picture p2(runShot(blue, "outfit_blue_guardcap"));
    const Picture p3(runShot(sultan, "outfit_sultan"));
    ASSERT_TRUE(p0.loaded() && p1.loaded() && p2.loaded() && p3.loaded());

    // The rastaman cap: green and yellow on the head, none without it.
    EXPECT_EQ(p0.count(kHeadX0, kHeadY0, kHeadX1, kHeadY1, rastaGreen), 0);
    EXPECT_GT(p1.count(kHeadX0, kHeadY0, kHeadX1, kHeadY1, rastaGreen), 300);
    EXPECT_GT(p1.count(kHeadX0, kHeadY0, kHeadX1, kHeadY1, rastaYellow), 40);
    // The red clothing on arms and legs, the blue clothing on the blue hero.
    EXPECT_GT(p1.count(kBodyX0, kBodyY0, kBodyX1, kBodyY1, crimson),
              p0.count(kBodyX0, kBodyY0, kBodyX1, kBodyY1, crimson) + 1500);
    EXPECT_GT(p2.count(kBodyX0, kBodyY0, kBodyX1, kBodyY1, royalBlue), 1500);
    EXPECT_LT(p0.count(kBodyX0, kBodyY0, kBodyX1, kBodyY1, royalBlue), 100);
    // The guard's steel helmet on the hero's head.
    EXPECT_GT(p2.count(kHeadX0, kHeadY0 - 40, kHeadX1, kHeadY1, steel), 300);
    // The big steel scimitar at the hip shows beside the body.
    EXPECT_GT(p1.count(kBodyX0 - 60, kBodyY0, kBodyX1, kBodyY1, steel), 150);
    // The special costume: the purple robe, no cap even with one stored.
    EXPECT_GT(p3.count(kBodyX0, kBodyY0 - 40, kBodyX1, kBodyY1, robePurple), 1500);
    EXPECT_EQ(p3.count(kHeadX0, kHeadY0, kHeadX1, kHeadY1, rastaGreen), 0);
}

}  // namespace

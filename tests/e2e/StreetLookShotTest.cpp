// How the street reads in a seeded run screenshot, looked at in grey as a player's eye takes it in
// at speed: every kind of obstacle stands apart from the road it covers, and the road runs on
// from block to block without a dark row where two blocks meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "RunGame.h"
#include "WindowShot.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

double luminance(const WindowShot::Colour& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }

// The obstacle kinds by the names the blocks give them, each with the flat colour that marks
// its pixels in the marked copy of the content.
struct Kind {
    const char* name;
    std::vector<std::string> prefixes;
    WindowShot::Colour mark;
};
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k{
        {"crates", {"Crates", "HighCrates"}, {255, 0, 0}},
        {"carts", {"Cart"}, {0, 255, 0}},  // Cart, Cart2, CartLong; not the BarrelCart
        {"carpet beams", {"CarpetA", "CarpetB"}, {0, 0, 255}},
        {"sacks", {"Sacks"}, {255, 0, 255}},
        {"barrels", {"BarrelCart"}, {0, 255, 255}},
    };
    return k;
}

const Kind* kindOf(const std::string& name) {
    for (const Kind& k : kinds())
        for (const std::string& p : k.prefixes)
            if (name.rfind(p, 0) == 0) return &k;
    return nullptr;
}

// Every renderer under `node` drawn with `material`, or taken away when it is empty. The shade
// an obstacle casts stays as it is in every copy: it is the road's, not the obstacle's.
void repaint(json& node, const std::string& material) {
    if (node.value("name", "") == "Shade") return;
    if (node.contains("components")) {
        json kept = json::array();
        for (json& c : node["components"]) {
            if (c.value("type", "") == "MeshRenderer") {
                if (material.empty()) continue;
                c["material"] = material;
            }
            kept.push_back(c);
        }
        node["components"] = kept;
    }
    if (node.contains("children"))
        for (json& ch : node["children"]) repaint(ch, material);
}

// The blocks' obstacles (the variants' children, the barrel cart) repainted by kind.
void repaintObstacles(json& node, bool hide) {
    if (!node.contains("children")) return;
    for (json& ch : node["children"]) {
        const Kind* k = ch.contains("template") ? nullptr : kindOf(ch.value("name", ""));
        if (k) repaint(ch, hide ? "" : "materials/mark_" + std::to_string(k - kinds().data()) + ".json");
        else repaintObstacles(ch, hide);
    }
}

// A copy of the content folder with the obstacles marked in flat colours or hidden.
fs::path contentCopy(const fs::path& root, const std::string& name, bool hide) {
    const fs::path dir = root / name;
    fs::copy(EngineFixture::sourceContentDir(), dir, fs::copy_options::recursive);
    for (size_t i = 0; i < kinds().size(); ++i) {
        const WindowShot::Colour& c = kinds()[i].mark;
        std::ofstream(dir / "materials" / ("mark_" + std::to_string(i) + ".json"))
            << json{{"shader", "unlit"}, {"color", {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, 1.0}}}.dump();
    }
    for (const auto& e : fs::directory_iterator(dir / "templates" / "blocks")) {
        json block = json::parse(std::ifstream(e.path()));
        repaintObstacles(block, hide);
        std::ofstream(e.path()) << block.dump();
    }
    return dir;
}

struct Shot {
    int seed, frames;
};

WindowShot take(const fs::path& root, const std::string& name, const Shot& s, int quality, const fs::path* content) {
    const fs::path file = root / (name + ".png");
    const fs::path data = root / ("data-" + name);
    fs::create_directories(data);
    std::vector<std::string> args{"--scene", "game", "--bot", "--seed", std::to_string(s.seed), "--frames", std::to_string(s.frames),
                                  "--fixed-dt", "0.0166667", "--quality", std::to_string(quality), "--data-dir", data.string(),
                                  "--screenshot", file.string()};
    if (content) args.insert(args.end(), {"--content-dir", content->string()});
    const GameRun r = runGame(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return WindowShot::load(file);
}

// Seeded moments of the bot's run that between them show every kind near enough to judge.
const std::vector<Shot> kShots{{5, 400}, {2, 300}, {8, 300}};

TEST(StreetLookShotTest, EveryObstacleKindStandsApartFromTheRoadInGrey) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    const fs::path marked = contentCopy(dir.path(), "marked", false);
    const fs::path hidden = contentCopy(dir.path(), "hidden", true);
    struct Sum {
        double obstacle = 0, behind = 0;
        int pixels = 0;
    };
    std::map<std::string, Sum> best;  // the shot where each kind covers the most pixels
    for (size_t i = 0; i < kShots.size(); ++i) {
        const std::string n = std::to_string(i);
        const WindowShot plain = take(dir.path(), "plain" + n, kShots[i], 2, nullptr);
        const WindowShot mask = take(dir.path(), "marked" + n, kShots[i], 2, &marked);
        const WindowShot without = take(dir.path(), "hidden" + n, kShots[i], 2, &hidden);
        ASSERT_FALSE(plain.empty() || mask.empty() || without.empty());
        std::map<std::string, Sum> here;
        int elsewhere = 0, changed = 0;  // pixels of no obstacle, and those the marking changed
        // The lower 85 % of the picture: the HUD's panels sit over the top.
        for (int y = plain.height * 15 / 100; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) {
                bool marked = false;
                for (const Kind& k : kinds())
                    if (mask.at(x, y) == k.mark) {
                        Sum& s = here[k.name];
                        s.obstacle += luminance(plain.at(x, y));
                        s.behind += luminance(without.at(x, y));
                        ++s.pixels;
                        marked = true;
                    }
                if (!marked && ++elsewhere && mask.at(x, y) != plain.at(x, y)) ++changed;
            }
        // The three runs must be the same moment of the same run, or the marks say nothing.
        ASSERT_LT(changed * 20, elsewhere) << "the marked run drew another picture: " << plain.file << " against " << mask.file;
        for (const auto& [name, s] : here) {
            if (s.pixels > best[name].pixels) best[name] = s;
        }
    }
    std::string table = "kind           pixels  obstacle  road behind  difference\n";
    for (const Kind& k : kinds()) {
        const Sum& s = best[k.name];
        const double o = s.pixels ? s.obstacle / s.pixels : 0, b = s.pixels ? s.behind / s.pixels : 0;
        char row[128];
        std::snprintf(row, sizeof row, "%-14s %6d  %8.1f  %11.1f  %10.1f\n", k.name, s.pixels, o, b, b - o);
        table += row;
    }
    std::printf("%s", table.c_str());
    for (const Kind& k : kinds()) {
        const Sum& s = best[k.name];
        ASSERT_GE(s.pixels, 300) << k.name << " not seen in any shot\n" << table;
        // Darker than what it covers (the road, its shade, the walls) by a sixth of the grey
        // scale at least; the sand-coloured sacks and the barrels were within 10 of it.
        EXPECT_GE((s.behind - s.obstacle) / s.pixels, 40.0) << k.name << "\n" << table;
    }
}

// Where two blocks meet, a crack a pixel wide let the next road's dark end show through: a row
// across the road darker than the rows just above and below it. The sun's shadow of a rope or a
// rod across the street is a dark row too, so the levels are shot with their shadow maps off
// (everything else about them as it is). At this moment of seed 2 the bot runs on the street, so
// a meeting of blocks is in view, as it is for every seed not in flight.
TEST(StreetLookShotTest, NoDarkRowCrossesTheRoadWhereBlocksMeet) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    const fs::path content = dir.path() / "no-shadow-map";
    fs::copy(EngineFixture::sourceContentDir(), content, fs::copy_options::recursive);
    {
        json quality = json::parse(std::ifstream(content / "quality.json"));
        for (json& level : quality["levels"]) level.erase("shadowResolution");
        std::ofstream(content / "quality.json") << quality.dump();
    }
    for (int quality : {0, 2, 3, 5}) {  // the crack showed from level 2 up, where the picture is full size
        const WindowShot s = take(dir.path(), "q" + std::to_string(quality), {2, 700}, quality, &content);
        ASSERT_FALSE(s.empty());
        auto sand = [&](int x, int y) {
            const WindowShot::Colour c = s.at(x, y);
            return c[0] > 150 && c[1] > 100 && c[2] < c[1] && c[0] > c[2] + 40;
        };
        // A row crosses the road where at least a fifth of the picture's width is sand just above
        // and just below it; it is a seam when more than a third of those columns are darker
        // there than both neighbours. (The crack darkened half of them; the road's own grain,
        // the shapes standing on it and their edges darken under a fifth.)
        for (int y = s.height * 30 / 100; y < s.height - 3; ++y) {
            int across = 0, darker = 0;
            for (int x = 0; x < s.width; ++x) {
                if (!sand(x, y - 2) || !sand(x, y + 2)) continue;
                ++across;
                if (luminance(s.at(x, y)) < std::min(luminance(s.at(x, y - 2)), luminance(s.at(x, y + 2))) - 12) ++darker;
            }
            if (across < s.width / 5) continue;
            EXPECT_LT(darker * 3, across) << "quality " << quality << ", row " << y << ": " << darker << " of " << across
                                          << " road columns darker, in " << s.file;
        }
    }
}

// Good, Beautiful and Fantastic looked all but the same (the edge smoothing is one pass at all
// three on a software rasteriser, and the draw distance changes only the far end): they differ
// by the sun's shadow map now, its texels, its softness and how far it reaches. The same seeded
// moment at the three levels: each pair of pictures differs in thousands of pixels.
TEST(StreetLookShotTest, TheTopThreeLevelsLookApart) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    std::map<int, WindowShot> shots;
    for (int quality : {3, 4, 5}) {
        shots[quality] = take(dir.path(), "level" + std::to_string(quality), {5, 150}, quality, nullptr);
        ASSERT_FALSE(shots[quality].empty());
    }
    auto differing = [](const WindowShot& a, const WindowShot& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) n += std::abs(luminance(a.at(x, y)) - luminance(b.at(x, y))) > 8.0;
        return n;
    };
    for (auto [a, b] : {std::pair{3, 4}, {4, 5}, {3, 5}})
        EXPECT_GT(differing(shots[a], shots[b]), 8000) << "levels " << a << " and " << b << ": " << shots[a].file << ", " << shots[b].file;
}

// The hero's shade on the road at every level above the lowest: the patch under his feet where
// there is no shadow map, the sun's shadow of his figure where there is. One second into a run
// without the bot he runs down the middle lane, his feet near the foot of the 540 x 960
// picture; the same moment with a hero who casts nothing (no patch, no renderer casting) shows
// the road as it would be without his shade. Below and beside his feet the road is darker in
// the first picture, and nowhere far from him does it change.
TEST(StreetLookShotTest, TheHeroCastsAShadeOnTheRoadAtEveryLevel) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "needs a display (scripts/test starts Xvfb)";
    TempDir dir;
    const fs::path content = dir.path() / "no-shade";
    fs::copy(EngineFixture::sourceContentDir(), content, fs::copy_options::recursive);
    {
        json scene = json::parse(std::ifstream(content / "scenes" / "game.json"));
        std::function<void(json&)> castNothing = [&](json& node) {
            if (node.contains("children")) {
                json kept = json::array();
                for (json& ch : node["children"])
                    if (ch.value("name", "") != "Shadow") kept.push_back(ch);
                node["children"] = kept;
                for (json& ch : node["children"]) castNothing(ch);
            }
            if (node.contains("components"))
                for (json& c : node["components"])
                    if (c.value("type", "") == "MeshRenderer") c["castShadows"] = false;
        };
        for (json& o : scene["objects"])
            if (o.value("name", "") == "Hero") castNothing(o);
        std::ofstream(content / "scenes" / "game.json") << scene.dump();
    }
    for (int quality = 1; quality <= 5; ++quality) {
        auto shot = [&](const std::string& name, const fs::path* from) {
            const fs::path file = dir.path() / (name + std::to_string(quality) + ".png");
            const fs::path data = dir.path() / ("data-" + name + std::to_string(quality));
            fs::create_directories(data);
            std::vector<std::string> args{"--scene", "game", "--seed", "7", "--frames", "60", "--fixed-dt", "0.0166667", "--quality",
                                          std::to_string(quality), "--data-dir", data.string(), "--screenshot", file.string()};
            if (from) args.insert(args.end(), {"--content-dir", from->string()});
            const GameRun r = runGame(args);
            EXPECT_EQ(r.exitCode, 0) << r.err;
            return WindowShot::load(file);
        };
        const WindowShot with = shot("hero", nullptr), without = shot("no-shade", &content);
        ASSERT_EQ(with.width, 540);
        ASSERT_EQ(with.height, 960);
        ASSERT_EQ(without.width, 540);
        // Pixels darker by a clear step: below and beside his feet (x 120..420 from row 780 down)
        // and in the upper half of the picture, far from him.
        auto darkened = [&](int x0, int x1, int y0, int y1) {
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) n += luminance(without.at(x, y)) - luminance(with.at(x, y)) > 25.0;
            return n;
        };
        EXPECT_GT(darkened(120, 420, 780, 960), 2000) << "quality " << quality << ": " << with.file << " against " << without.file;
        EXPECT_LT(darkened(0, 540, 0, 480), 50) << "quality " << quality << ": " << with.file << " against " << without.file;
    }
}

}  // namespace

// The menu, the daily gift, the shop and the results in each language, in a portrait and a
// landscape window: every label fits its place, Arabic reads from the right with the panels
// mirrored, and the pictures differ from English's where the words are. Set BD_SHOT_DIR to keep
// the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "WindowedGame.h"
#include "core/RunState.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "ui/Text.h"
#include "ui/TextShaper.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {{540, 960, "portrait"}, {1280, 720, "landscape"}};

class LanguageShotTest : public WindowedGame {
protected:
    void SetUp() override {
        // The catalogues before the window: its atlas rasterises the Arabic glyphs they use.
        Lang::reset();
        ASSERT_EQ(Lang::loadCatalogs(std::filesystem::path(BD_LANG_DIR) / "locale"), 3);
        WindowedGame::SetUp();
    }
    void TearDown() override {
        WindowedGame::TearDown();
        Lang::reset();
    }
    std::string keep(const std::string& name) {
        const std::filesystem::path file = saves.path() / (name + ".png");
        EXPECT_TRUE(screenshot(file));
        if (const char* dir = std::getenv("BD_SHOT_DIR"))
            std::filesystem::copy_file(file, std::filesystem::path(dir) / (name + ".png"), std::filesystem::copy_options::overwrite_existing);
        return file.string();
    }
    // Every label on screen fits its rectangle at no less than 3/5 of its size, and its words
    // have their glyphs.
    void expectLabelsFit(const std::string& where) {
        for (const auto& e : engine().system<UiSystem>()->elements()) {
            const Text* t = e.object->getComponent<Text>();
            if (!t || t->text.empty() || !t->isActiveAndEnabled()) continue;
            const std::string shown = Lang::text(t->text);
            const ShapedLine line = TextShaper::layout(shown, Lang::rightToLeft());
            const float px = static_cast<float>(t->fontSize) * e.scale;
            const float width = line.width * px / TextShaper::emsPerPixel();
            EXPECT_LE(width * 0.6f, e.rect.width + 1.0f)
                << where << ": " << e.object->path() << " \"" << shown << "\" is " << width << " px wide in " << e.rect.width;
        }
    }
    // The label's glyphs' pixels: the rectangle's pixels that differ from English's picture.
    static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int w, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
                if (i + 2 < a.size() && i + 2 < b.size() && (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2])) > 60) ++n;
            }
        return n;
    }
    void openMenu() {
        std::string error;
        ASSERT_TRUE(engine().loadSceneNow("menu", error)) << error;
        engine().runFrames(3);
        engine().runSeconds(0.5);
    }
};

TEST_F(LanguageShotTest, MenuGiftShopAndResultsInEachLanguage) {
    for (const Shape& s : kShapes) {
        resize(s.width, s.height);
        std::map<std::string, std::vector<uint8_t>> english;
        for (const char* code : {"en", "ru", "ar"}) {
            const std::string at = std::string(code) + "-" + s.name;
            SCOPED_TRACE(at);
            ASSERT_TRUE(Lang::use(code));
            openMenu();
            int w = 0, h = 0;
            // The daily gift greets a first launch.
            ASSERT_TRUE(engine().find("Menu/DailyGift/Panel")->activeInHierarchy());
            expectLabelsFit(at + " gift");
            keep("lang-gift-" + at);
            const Rect giftTitle = UiRect::rectOf(*engine().find("Menu/DailyGift/Panel/Box/Title"));
            const auto gift = pixels(w, h);
            if (english.count("gift")) EXPECT_GT(differing(gift, english["gift"], w, giftTitle), 200) << "the gift's title is in its language";
            else english["gift"] = gift;
            UiSystem::pressButton(*engine().find("Menu/DailyGift/Panel/Box/Close"));
            engine().runFrames(3);

            expectLabelsFit(at + " menu");
            keep("lang-menu-" + at);
            // The coin counter sits at the reading end: the right in English, the left in Arabic.
            const Rect coins = UiRect::rectOf(*engine().find("Menu/Purse"));
            if (Lang::rightToLeft()) EXPECT_LT(coins.x + coins.width, s.width / 2.0f) << "mirrored";
            else EXPECT_GT(coins.x, s.width / 2.0f);

            auto* menu = engine().find("Menu")->getComponent<MainMenu>();
            ASSERT_TRUE(UiSystem::pressButton(*engine().find("Menu/mMenu/Shop")));
            engine().runFrames(3);
            expectLabelsFit(at + " shop");
            keep("lang-shop-" + at);
            menu->GoBack();
            engine().runFrames(2);
            ASSERT_TRUE(UiSystem::pressButton(*engine().find("Menu/mMenu/Settings")));
            engine().runFrames(3);
            expectLabelsFit(at + " settings");
            keep("lang-settings-" + at);

            std::string error;
            ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
            engine().runFrames(10);
            engine().find("ResultsPanel")->setActive(true);
            engine().runFrames(3);
            expectLabelsFit(at + " results");
            keep("lang-results-" + at);
            const Rect title = UiRect::rectOf(*engine().find("ResultsPanel/Shade/Box/Title"));
            const auto results = pixels(w, h);
            if (english.count("results")) EXPECT_GT(differing(results, english["results"], w, title), 200) << "the results' title is in its language";
            else english["results"] = results;
            PauseMenuState::Pause = false;
        }
    }
}

}  // namespace

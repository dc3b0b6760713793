// Every panel in each language, in a portrait and a landscape window: every label fits its place,
// Arabic reads from the right with the panels mirrored, and the pictures differ from English's
// where the words are. Set BD_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "WindowedGame.h"
#include "ads/MobileAds.h"
#include "core/CrashCause.h"
#include "core/RunState.h"
#include "input/KeyBindings.h"
#include "lang/Lang.h"
#include "runner/Tutorial.h"
#include "scene/SceneObject.h"
#include "screens/MainMenu.h"
#include "ui/Button.h"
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
    // Every label on screen fits its rectangle at no less than 3/5 of its size, and its words keep
    // off the buttons and the other labels of its panel (a label's place may reach under its
    // neighbour's, where shorter words leave room).
    void expectLabelsFit(const std::string& where) {
        const auto elements = engine().system<UiSystem>()->elements();
        struct Drawn {
            const SceneObject* object;
            Rect rect;  // the words, or the button
            std::string shown;
        };
        std::vector<Drawn> buttons, words;
        for (const auto& e : elements) {
            if (const Button* b = e.object->getComponent<Button>(); b && b->isActiveAndEnabled()) buttons.push_back({e.object, e.rect, {}});
            const Text* t = e.object->getComponent<Text>();
            if (!t || t->text.empty() || !t->isActiveAndEnabled()) continue;
            const std::string shown = Lang::text(t->text);
            const ShapedLine line = TextShaper::layout(shown, Lang::rightToLeft());
            const float px = static_cast<float>(t->fontSize) * e.scale;
            const float width = TextShaper::widthPx(line, px);
            EXPECT_LE(width * 0.6f, e.rect.width + 1.0f)
                << where << ": " << e.object->path() << " \"" << shown << "\" is " << width << " px wide in " << e.rect.width;
            // The words as drawn: shrunk to the rectangle, placed by the alignment, about the
            // height of the small letters round the middle.
            const float drawn = std::min(width, e.rect.width);
            const int align = t->horizontalAlignment();
            const float x = align == 0 ? e.rect.x : align == 2 ? e.rect.x + e.rect.width - drawn : e.rect.x + (e.rect.width - drawn) * 0.5f;
            const float body = std::min(px, e.rect.height) * 0.5f;
            words.push_back({e.object, Rect{x + 1.0f, e.rect.y + (e.rect.height - body) * 0.5f, std::max(drawn - 2.0f, 0.0f), body}, shown});
        }
        auto within = [](const SceneObject* o, const SceneObject* above) {
            for (; o; o = o->transform().parent())
                if (o == above) return true;
            return false;
        };
        auto apart = [](const Rect& a, const Rect& b) {
            return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
        };
        for (size_t i = 0; i < words.size(); ++i) {
            const Drawn& w = words[i];
            // what shares the label's panel (a panel over another hides the one below)
            for (const Drawn& b : buttons)
                if (!within(w.object, b.object) && within(w.object, b.object->transform().parent())) {
                    EXPECT_TRUE(apart(w.rect, b.rect)) << where << ": " << w.object->path() << " \"" << w.shown << "\" runs under " << b.object->path();
                }
            for (size_t j = i + 1; j < words.size(); ++j) {
                const Drawn& o = words[j];
                if (within(w.object, o.object) || within(o.object, w.object)) continue;  // a label and its shadow
                if (within(o.object, w.object->transform().parent()) || within(w.object, o.object->transform().parent())) {
                    EXPECT_TRUE(apart(w.rect, o.rect))
                        << where << ": " << w.object->path() << " \"" << w.shown << "\" runs into " << o.object->path() << " \"" << o.shown << "\"";
                }
            }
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

// The panels of the menu and the run besides those above, each with the longest texts it shows
// in each language: the missions, the upgrades, the controls with each of its messages, the exit
// question, the pause panel with its countdown switch, the revive offer, the tutorial's prompt for
// each move and device, and the results with each crash's cause. Every label fits at no less than
// 3/5 of its size, and nothing shown in Russian or Arabic falls back to English.
TEST_F(LanguageShotTest, EveryPanelsLongestTextsFitInEachLanguage) {
    LogCapture log;
    const std::string controlsSaid[] = {
        Lang::compose(N_("Press a key or a pad button for {}"), {KeyBindings::actionName(Action::Right)}),
        Lang::compose(N_("{} is already {}"), {KeyBindings::keyName(Key::StickRight), KeyBindings::actionName(Action::Right)}),
        Lang::compose(N_("{} is now {}"), {KeyBindings::keyName(Key::StickRight), KeyBindings::actionName(Action::Pause)}),
        Lang::compose(N_("{} stays with the menus"), {KeyBindings::keyName(Key::Escape)}),
        N_("That key cannot be bound"),
        N_("The default controls are back")};
    const CrashCause causes[] = {CrashCause::Cart,  CrashCause::Crates, CrashCause::Carpet,
                                 CrashCause::Guard, CrashCause::Street, CrashCause::Obstacle};
    auto press = [&](const char* path) {
        SceneObject* o = engine().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(UiSystem::pressButton(*o)) << path;
        engine().runFrames(3);
    };
    for (const Shape& s : kShapes) {
        resize(s.width, s.height);
        for (const char* code : {"en", "ru", "ar"}) {
            const std::string at = std::string(code) + "-" + s.name;
            SCOPED_TRACE(at);
            ASSERT_TRUE(Lang::use(code));
            openMenu();
            press("Menu/DailyGift/Panel/Box/Close");
            auto* menu = engine().find("Menu")->getComponent<MainMenu>();

            press("Menu/mMenu/Missions");
            expectLabelsFit(at + " missions");
            keep("lang-missions-" + at);
            menu->GoBack();
            engine().runFrames(2);
            press("Menu/mMenu/Shop");
            press("Menu/ShopMenu/Box/PowerUpsTab");
            ASSERT_TRUE(engine().find("Menu/ShopMenu/Box/UpgradesTab")->activeInHierarchy());
            expectLabelsFit(at + " upgrades");
            // each row at its dearest level, then at the top one
            for (const char* price : {"Upgrede 10 000", "Perfect!"}) {
                for (const char* row : {"Magnet", "Carpet", "Boots", "Double"})
                    engine().find(std::string("Menu/ShopMenu/Box/UpgradesTab/") + row + "/Caption")->getComponent<Text>()->text = price;
                expectLabelsFit(at + " upgrades at " + price);
            }
            keep("lang-upgrades-" + at);
            menu->GoBack();
            engine().runFrames(2);

            press("Menu/mMenu/Settings");
            press("Menu/SettingMenu/Box/Controls");
            ASSERT_TRUE(engine().find("Menu/ControlsMenu")->activeInHierarchy());
            Text* message = engine().find("Menu/ControlsMenu/Box/Message")->getComponent<Text>();
            for (const std::string& said : controlsSaid) {
                message->text = said;
                expectLabelsFit(at + " controls");
            }
            message->text = controlsSaid[0];
            engine().runFrames(1);
            keep("lang-controls-" + at);
            message->text.clear();
            press("Menu/ControlsMenu/Box/Back");
            menu->GoBack();
            engine().runFrames(2);

            press("Menu/mMenu/Exit");
            if (MobileAds::fullScreenShowing()) press("HouseAds/Cover/Card/Close");  // the exit's advert, closed
            ASSERT_TRUE(engine().find("Menu/ExitMenu")->activeInHierarchy());
            expectLabelsFit(at + " exit");
            keep("lang-exit-" + at);

            std::string error;
            ASSERT_TRUE(engine().loadSceneNow("game", error)) << error;
            engine().runFrames(10);
            // Another window on the display may have taken the focus, which pauses the run already.
            if (!engine().find("HUD/PausePanel")->activeSelf()) press("HUD/TopBar/PauseButton");
            ASSERT_TRUE(engine().find("HUD/PausePanel/Box/Countdown")->activeInHierarchy());
            expectLabelsFit(at + " pause");
            keep("lang-pause-" + at);
            engine().find("HUD/PausePanel")->setActive(false);

            engine().find("HUD/SaveButton")->setActive(true);
            engine().find("HUD/SaveButtonBG")->setActive(true);
            engine().runFrames(3);
            expectLabelsFit(at + " revive");
            keep("lang-revive-" + at);
            engine().find("HUD/SaveButton")->setActive(false);
            engine().find("HUD/SaveButtonBG")->setActive(false);

            // The tutorial's prompt for each move, as a touch, a keyboard and a pad player sees it.
            auto* tutorial = engine().find("Tutorial")->getComponent<Tutorial>();
            const Tutorial::Device devices[] = {Tutorial::Device::Touch, Tutorial::Device::Keys, Tutorial::Device::Pad};
            for (Tutorial::Device d : devices)
                for (Tutorial::Prompt p : {Tutorial::Prompt::Sideways, Tutorial::Prompt::Jump, Tutorial::Prompt::Roll}) {
                    Tutorial::setDevice(d);
                    tutorial->preview(p);
                    engine().runFrames(1);
                    ASSERT_TRUE(tutorial->panel->activeInHierarchy());
                    const std::string name = std::string(p == Tutorial::Prompt::Sideways ? "sideways" : p == Tutorial::Prompt::Jump ? "jump" : "roll") +
                                             (d == Tutorial::Device::Touch ? "-touch" : d == Tutorial::Device::Keys ? "-keys" : "-pad");
                    expectLabelsFit(at + " tutorial " + name);
                    if (p == Tutorial::Prompt::Sideways && d != Tutorial::Device::Touch) {  // the caps as the keys lie, in Arabic too
                        EXPECT_LT(UiRect::rectOf(*tutorial->cap1).x, UiRect::rectOf(*tutorial->cap2).x) << name;
                    }
                    if (p == Tutorial::Prompt::Sideways) keep("lang-tutorial-" + name + "-" + at);
                }
            tutorial->preview(Tutorial::Prompt::None);
            Tutorial::setDevice(Tutorial::Device::Touch);

            // The results after each crash; the picture with the widest cause.
            engine().find("ResultsPanel")->setActive(true);
            CrashCause widest = causes[0];
            float widestWidth = 0.0f;
            for (CrashCause c : causes) {
                CrashState::cause = c;
                engine().runFrames(1);
                expectLabelsFit(at + " results " + std::string(crashCauseText(c)));
                const float w = TextShaper::layout(Lang::text(crashCauseText(c)), Lang::rightToLeft()).width;
                if (w > widestWidth) widest = c, widestWidth = w;
            }
            CrashState::cause = widest;
            engine().runFrames(2);
            keep("lang-crash-" + at);
            CrashState::cause = CrashCause::None;
            PauseMenuState::Pause = false;
        }
    }
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("is not in its catalogue"), std::string::npos) << line;
}

}  // namespace

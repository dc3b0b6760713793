// The settings' language button: each press turns to the next language at once and keeps it in
// the language's own file beside the store; the panels read from the right in Arabic.
#include <fstream>

#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "input/Input.h"
#include "lang/Lang.h"
#include "ui/Text.h"
#include "ui/UiRect.h"

namespace {

class LanguageSettingTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        Lang::reset();
        ASSERT_EQ(Lang::loadCatalogs(std::filesystem::path(BD_LANG_DIR) / "locale"), 3);
        Lang::start(saves.path());
        Lang::use("en");
    }
    void TearDown() override {
        Lang::reset();
        ScreensFixture::TearDown();
    }
    std::string saved() const {
        std::ifstream in(saves.path() / Lang::kFileName);
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(LanguageSettingTest, EachPressTurnsToTheNextLanguageAndKeepsIt) {
    loadScene("menu");
    frames(3);
    press("Menu/mMenu/Settings");
    frames(2);
    const std::string caption = "Menu/SettingMenu/Box/Language/Caption";
    EXPECT_EQ(text(caption).text, "Language: English");
    const Rect purseLtr = UiRect::rectOf(object("Menu/Purse"));
    struct Step {
        const char* code;
        const char* caption;  // as drawn
        bool mirrored;
    };
    for (const Step& s : {Step{"ar", "اللغة: العربية", true}, Step{"ru", "Язык: Русский", false}, Step{"en", "Language: English", false}}) {
        press("Menu/SettingMenu/Box/Language");
        EXPECT_EQ(Lang::current(), s.code);
        EXPECT_EQ(saved(), s.code);
        EXPECT_EQ(Lang::text(text(caption).text), s.caption);
        // the source texts stay as the game has them; what is drawn changes
        EXPECT_EQ(text("Menu/SettingMenu/Box/Title").text, "Settings");
        const Rect purse = UiRect::rectOf(object("Menu/Purse"));
        if (s.mirrored) EXPECT_FLOAT_EQ(purse.x, Input::screenSize().x - purseLtr.x - purseLtr.width);
        else EXPECT_FLOAT_EQ(purse.x, purseLtr.x);
    }
}

}  // namespace

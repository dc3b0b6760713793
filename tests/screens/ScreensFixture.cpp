/*
 * Loads the shipped screens for the tests and gives access to their objects by path. SetUp reads
 * the build list before a test loads a scene, and loadHudOnly cuts the run scene down to its
 * screens. The lookups throw when something is absent, so a wrong path ends the test with its
 * name.
 */
#include "ScreensFixture.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/UrlOpener.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

void ScreensFixture::SetUp() {
    GameFixture::SetUp();
    std::string error;
    ASSERT_TRUE(engine().loadBuildList(error)) << error;
}

void ScreensFixture::TearDown() {
    // The opener is shared by all tests, so one set by a test is removed before the next.
    UrlOpener::setOpener({});
    GameFixture::TearDown();
}

void ScreensFixture::loadHudOnly() {
    std::ifstream in(sourceContentDir() / "scenes/game.json");
    const auto scene = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    for (const auto& o : scene["objects"])
        if (o["name"] == "HUD" || o["name"] == "ResultsPanel") kept.push_back(o);
    // Fails here if either root is renamed or duplicated.
    ASSERT_EQ(kept.size(), 2u);
    kept.push_back({{"name", "Hero"}});  // the revive button's target, without the hero's parts
    loadSceneText(nlohmann::json{{"objects", kept}}.dump(), "the run's screens");
}

SceneObject& ScreensFixture::object(const std::string& path) {
    SceneObject* o = engine().find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

Text& ScreensFixture::text(const std::string& path) {
    auto* t = object(path).getComponent<Text>();
    if (!t) throw std::runtime_error("no Text on " + path);
    return *t;
}

Image& ScreensFixture::image(const std::string& path) {
    auto* i = object(path).getComponent<Image>();
    if (!i) throw std::runtime_error("no Image on " + path);
    return *i;
}

// The press only starts the work; the frame completes it.
void ScreensFixture::press(const std::string& path) {
    ASSERT_TRUE(UiSystem::pressButton(object(path))) << path << " is not pressable";
    frames(1);
}

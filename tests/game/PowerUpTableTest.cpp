// The power-ups' table (core/PowerUps.h) against the content as the tools make it
// (tools/power_ups.py): every row's pick-up stands on the blocks, the hero's scene settings give
// its sound and effect, the HUD its indicator, and the shop its bar, caption and upgrade button.
// A row added or renamed on one side only fails here, not in the middle of a run.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PowerUps.h"

namespace {

nlohmann::json readContent(const std::string& rel) {
    std::ifstream in(std::filesystem::path(BD_SOURCE_CONTENT_DIR) / rel);
    if (!in) throw std::runtime_error("cannot read content/" + rel);
    return nlohmann::json::parse(in);
}

// Every object of the tree (depth first) and every component of each.
template <class F>
void eachObject(const nlohmann::json& o, F&& f) {
    f(o);
    if (o.contains("children"))
        for (const auto& c : o["children"]) eachObject(c, f);
}

std::vector<nlohmann::json> components(const nlohmann::json& roots, const std::string& type) {
    std::vector<nlohmann::json> out;
    for (const auto& r : roots)
        eachObject(r, [&](const nlohmann::json& o) {
            if (o.contains("components"))
                for (const auto& c : o["components"])
                    if (c.value("type", "") == type) out.push_back(c);
        });
    return out;
}

TEST(PowerUpTable, EveryRowIsInTheRunSceneTheBlocksTheHudAndTheShop) {
    const nlohmann::json game = readContent("scenes/game.json")["objects"];
    const nlohmann::json menu = readContent("scenes/menu.json")["objects"];
    const nlohmann::json block = readContent("templates/blocks/Block1.json");
    const auto hero = components(game, "Controller");
    const auto hud = components(game, "PauseMenu");
    const auto shop = components(menu, "CharBuy");
    ASSERT_EQ(hero.size(), 1u);
    ASSERT_EQ(hud.size(), 1u);
    ASSERT_EQ(shop.size(), 1u);
    std::vector<std::string> blockTags, buttons;
    eachObject(block, [&](const nlohmann::json& o) { blockTags.push_back(o.value("tag", "")); });
    for (const auto& b : components(menu, "Button")) buttons.push_back(b.value("operation", ""));

    for (const PowerUp& p : kPowerUps) {
        SCOPED_TRACE(std::string(p.tag));
        EXPECT_NE(std::find(blockTags.begin(), blockTags.end(), p.tag), blockTags.end()) << "no pick-up on the blocks";
        EXPECT_TRUE(hero[0].contains(std::string(p.soundSetting)));
        EXPECT_TRUE(hero[0].contains(std::string(p.effectSetting)));
        EXPECT_TRUE(hud[0].contains(std::string(p.iconSetting)));
        EXPECT_TRUE(hud[0].contains(std::string(p.iconBGSetting)));
        EXPECT_TRUE(shop[0].contains(std::string(p.barSetting)));
        EXPECT_TRUE(shop[0].contains(std::string(p.captionSetting)));
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), p.upgrade), buttons.end()) << "no upgrade button";
        EXPECT_EQ(powerUpWithTag(p.tag), &p);
    }
}

}  // namespace

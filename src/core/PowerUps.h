#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/RunState.h"
#include "core/SaveKeys.h"
#include "scene/Ref.h"

class AudioClip;
class Image;
class SceneObject;
class Scrollbar;
class Text;

// The timed power-ups: the magnet, the boots, the double coins and the flying carpet. Each is
// one row of kPowerUps below, and what the components hold of each is declared here, in the
// records they derive from, so the run, the HUD, the shop, the bot and the play statistics all
// read one list. A timed power-up that needs nothing of its own (as the double coins) is
// handled from its row alone: picked up, extended, timed out, shown, upgraded and bought by the
// bot; only its fields and its row are added (and its key in SaveKeys).

// The hero's settings and levels for the power-ups (Controller derives from it).
struct ControllerPowerUps {
    std::shared_ptr<AudioClip> boteSound;  // pick-up sounds: boots (and the hookah),
    std::shared_ptr<AudioClip> magnetSound;  // magnet,
    std::shared_ptr<AudioClip> jetSound;     // flight,
    std::shared_ptr<AudioClip> x2Sound;      // double coins (and treasures and lamps)
    Ref<SceneObject> prefBoteDie;         // effect templates spawned where each is taken
    Ref<SceneObject> prefx2Die;
    Ref<SceneObject> prefMagnitDie;
    Ref<SceneObject> prefJpuckDie;
    int mgn = 0;                          // upgrade levels: magnet,
    int kvr = 0;                          // carpet,
    int x2t = 0;                          // double coins,
    int bts = 0;                          // boots
};

// The HUD's indicators (PauseMenu derives from it): a filled image and its background each.
struct PauseMenuPowerUps {
    Ref<Image> magnit;                    // magnet,
    Ref<Image> kover;                     // flight,
    Ref<Image> botu;                      // boots,
    Ref<Image> rawX2;                     // double coins
    Ref<Image> magnitBG;                  // their backgrounds, shown and hidden with them
    Ref<Image> koverBG;
    Ref<Image> botuBG;
    Ref<Image> rawX2BG;
};

// The shop's upgrade panel (CharBuy derives from it).
struct CharBuyPowerUps {
    int magLevel = 0;                     // levels as last read, 0 to 5, and their bars
    Ref<Scrollbar> magnetP;
    int kovLevel = 0;
    Ref<Scrollbar> koverP;
    int botLevel = 0;
    Ref<Scrollbar> botP;
    int dLevel = 0;
    Ref<Scrollbar> dP;
    Ref<Text> tMagnit;                    // the captions
    Ref<Text> tKover;
    Ref<Text> tBot;
    Ref<Text> tDouble;
};

struct PowerUp {
    std::string_view tag;                 // of the pick-up in the street
    // The run state it drives: on while it runs, seconds it has run (null: the flight counts
    // its own), seconds it lasts (from its upgrade level at every hero frame).
    bool* on;
    float* timer;
    float* duration;
    // The hero handles its pick-up and its timer in steps of his own (the magnet and the boots
    // show their gear, the carpet flies); the others are picked up and timed from the row, in
    // the steps of the double coins.
    bool ownStep;

    // The hero's settings: the pick-up's sound and effect, under these names in scene files.
    std::string_view soundSetting;
    std::shared_ptr<AudioClip> ControllerPowerUps::*sound;
    std::string_view effectSetting;
    Ref<SceneObject> ControllerPowerUps::*effect;

    // The upgrade level: saved, as the hero reads it, as the shop shows it.
    SaveKey<int32_t> levelKey;
    int ControllerPowerUps::*level;
    int CharBuyPowerUps::*shopLevel;

    // The HUD's indicator and its background.
    std::string_view iconSetting;
    Ref<Image> PauseMenuPowerUps::*icon;
    std::string_view iconBGSetting;
    Ref<Image> PauseMenuPowerUps::*iconBG;

    // The shop: the level's bar and caption, and the operation of its upgrade button.
    std::string_view barSetting;
    Ref<Scrollbar> CharBuyPowerUps::*bar;
    std::string_view captionSetting;
    Ref<Text> CharBuyPowerUps::*caption;
    std::string_view upgrade;
};

// In the order the bot draws its upgrade choices.
inline constexpr std::array<PowerUp, 4> kPowerUps{{
    {"mag", &ControllerState::magnetOn, &ControllerState::timer7, &ControllerState::MagnetTime, true,
     "magnetSound", &ControllerPowerUps::magnetSound, "prefMagnitDie", &ControllerPowerUps::prefMagnitDie,
     SaveKeys::m_LvL, &ControllerPowerUps::mgn, &CharBuyPowerUps::magLevel,
     "magnit", &PauseMenuPowerUps::magnit, "magnitBG", &PauseMenuPowerUps::magnitBG,
     "magnetP", &CharBuyPowerUps::magnetP, "tMagnit", &CharBuyPowerUps::tMagnit, "MagnetUp"},
    {"bote", &ControllerState::botOn, &ControllerState::timer4, &ControllerState::BotsTime, true,
     "boteSound", &ControllerPowerUps::boteSound, "prefBoteDie", &ControllerPowerUps::prefBoteDie,
     SaveKeys::b_LvL, &ControllerPowerUps::bts, &CharBuyPowerUps::botLevel,
     "botu", &PauseMenuPowerUps::botu, "botuBG", &PauseMenuPowerUps::botuBG,
     "botP", &CharBuyPowerUps::botP, "tBot", &CharBuyPowerUps::tBot, "BotUp"},
    {"x2", &ControllerState::x2On, &ControllerState::timer5, &ControllerState::x2Time, false,
     "x2Sound", &ControllerPowerUps::x2Sound, "prefx2Die", &ControllerPowerUps::prefx2Die,
     SaveKeys::d_LvL, &ControllerPowerUps::x2t, &CharBuyPowerUps::dLevel,
     "rawX2", &PauseMenuPowerUps::rawX2, "rawX2BG", &PauseMenuPowerUps::rawX2BG,
     "dP", &CharBuyPowerUps::dP, "tDouble", &CharBuyPowerUps::tDouble, "DoubleUp"},
    {"jetPuck", &ControllerState::jPuck, nullptr, &ControllerState::jPuckTime, true,
     "jetSound", &ControllerPowerUps::jetSound, "prefJpuckDie", &ControllerPowerUps::prefJpuckDie,
     SaveKeys::k_LvL, &ControllerPowerUps::kvr, &CharBuyPowerUps::kovLevel,
     "kover", &PauseMenuPowerUps::kover, "koverBG", &PauseMenuPowerUps::koverBG,
     "koverP", &CharBuyPowerUps::koverP, "tKover", &CharBuyPowerUps::tKover, "KoverUp"},
}};

// The row of the power-up whose pick-up has `tag`, or null.
constexpr const PowerUp* powerUpWithTag(std::string_view tag) {
    for (const PowerUp& p : kPowerUps)
        if (p.tag == tag) return &p;
    return nullptr;
}

// Every saved upgrade level has its row, and every row one of them.
consteval bool everyUpgradeLevelHasARow() {
    if (kPowerUps.size() != SaveKeys::upgradeLevels.size()) return false;
    for (const auto& key : SaveKeys::upgradeLevels) {
        int rows = 0;
        for (const PowerUp& p : kPowerUps) rows += p.levelKey.name == key.name;
        if (rows != 1) return false;
    }
    return true;
}
static_assert(everyUpgradeLevelHasARow());

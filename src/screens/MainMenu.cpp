/*
 * Reads the saved mission counts once at scene start and writes the mission and quality labels;
 * the purse, the panels and unLock are refreshed every frame. The panel buttons do not touch the
 * panels: they pick one of five flags through only(), and the next update() passes all five to
 * setActive. Every quality change goes through applyQuality(), where a level from the command line
 * outranks the menu's.
 */
#include "screens/MainMenu.h"

#include <string>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "core/Adverts.h"
#include "core/SPrefs.h"
#include "lang/Lang.h"
#include "render/QualitySettings.h"
#include "scene/SceneObject.h"
#include "screens/StorePage.h"
#include "ui/Text.h"

namespace {

struct Mission {
    SaveKey<int32_t> key;
    int target;
    const char* suffix;
};
// The order must match labels and counts in missionLabels(), which pairs the three arrays by
// index; update() repeats the targets as plain numbers, so change both together.
constexpr Mission kMissions[5] = {
    {SaveKeys::abook, 100, " / 100"}, {SaveKeys::avaza, 75, " / 75"},   {SaveKeys::azmey, 30, " / 30"},
    {SaveKeys::amedal, 500, " / 500"}, {SaveKeys::adudka, 80, " / 80"},
};
constexpr const char* kComplete = N_("compleit");

// --quality on the command line holds for the whole run (benchmarks and screenshots compare
// like with like); otherwise the menu's level goes to the renderer.
void applyQuality(int level) {
    QualitySettings::setQualityLevel(AppOptions::current().quality.value_or(level));
}

}  // namespace

void MainMenu::start() {
    unLock = false;
    dComplited = SPrefs::HasKey(SaveKeys::Dist) ? SPrefs::GetInt(SaveKeys::Dist) : 2;
    b = SPrefs::GetInt(SaveKeys::abook);
    v = SPrefs::GetInt(SaveKeys::avaza);
    z = SPrefs::GetInt(SaveKeys::azmey);
    m = SPrefs::GetInt(SaveKeys::amedal);
    d = SPrefs::GetInt(SaveKeys::adudka);
    distanc->text = dComplited == 1 ? kComplete : N_("none");
    // Reaching 10000 once is enough: the stored 1 keeps the mission complete after shorter runs,
    // and this branch is not entered again.
    if (GenerationState::Distance >= kDistanceTarget && dComplited != 1) {
        distanc->text = kComplete;
        dComplited = 1;
        SPrefs::SetInt(SaveKeys::Dist, 1);
        SPrefs::Save();
    } else if (dComplited != 1) {
        dComplited = 2;
    }
    missionLabels();
    quality();
    mm = true;
}

void MainMenu::missionLabels() {
    Text* labels[5] = {&*books, &*vaza, &*zmey, &*medal, &*dudka};
    const int counts[5] = {b, v, z, m, d};
    for (int i = 0; i < 5; ++i) {
        // A count of 99 shows "99 / 100"; 100 or more shows the completed word instead.
        if (counts[i] < kMissions[i].target)
            labels[i]->text = std::to_string(SPrefs::GetInt(kMissions[i].key)) + kMissions[i].suffix;
        else
            labels[i]->text = kComplete;
    }
}

void MainMenu::quality() {
    if (SPrefs::HasKey(SaveKeys::UQuality)) {
        qlevel = SPrefs::GetInt(SaveKeys::UQuality);
        applyQuality(qlevel);
        // Guards the name table: a stored level outside 0 to 5 still goes to the renderer, but the
        // label keeps its text.
        if (qlevel >= 0 && qlevel <= 5) {
            qual->text = kQualityNames[qlevel];
            applyQuality(qlevel);
        }
    } else {
        applyQuality(1);
        qlevel = 1;
        qual->text = kQualityNames[1];
    }
}

void MainMenu::update() {
    unLock = dComplited == 1 && b >= 100 && v >= 75 && z >= 30 && m >= 500 && d >= 80;
    coinT->text = std::to_string(SPrefs::GetInt(SaveKeys::acoin));
    mMenu->setActive(mm);
    ExitMenu->setActive(em);
    SettingMenu->setActive(sm);
    MissionMenu->setActive(msm);
    ShopMenu->setActive(shm);
}

// `flag` is one of the five cleared here, so it must be set last; exactly one panel is then
// active.
void MainMenu::only(bool& flag) {
    mm = sm = em = msm = shm = false;
    flag = true;
}

void MainMenu::Sets() { only(sm); }
void MainMenu::Miss() { only(msm); }
void MainMenu::Shop() { only(shm); }

void MainMenu::GoBack() {
    SPrefs::Save();
    only(mm);
}

void MainMenu::QuitGame() {
    only(em);
    showInterstitialAdvert();
}

void MainMenu::goExit() { Engine::get().quit(); }

void MainMenu::QualityButton() {
    // 0..4 step up, 5 wraps to 0; a stored level outside the table stays as it is.
    int next = qlevel;
    if (qlevel >= 0 && qlevel <= 4) next = qlevel + 1;
    else if (qlevel == 5) next = 0;
    applyQuality(next);
    qlevel = next;
    // The label follows the menu's level even when the command line holds the renderer at another.
    if (qlevel >= 0 && qlevel <= 5) qual->text = kQualityNames[qlevel];
    SPrefs::SetInt(SaveKeys::UQuality, qlevel);
}

void MainMenu::StartGame() {
    PauseMenuState::Pause = false;
    Engine::get().loadScene(1);
}

void MainMenu::More() { openStoreSearchPage(); }

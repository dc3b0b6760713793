#pragma once
#include "core/RunState.h"
#include "lang/Lang.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class SceneObject;
class Text;

// The menu scene's component: the purse, the six missions, the quality level, the five panels
// (main, settings, missions, shop, exit), and the buttons that start a run, open the store's
// page of the publisher and quit. Each frame it decides unLock: every mission complete.
class MainMenu : public Component, public MainMenuState {
public:
    Ref<Text> coinT;         // the purse
    Ref<Text> distanc;       // the distance mission: "compleit" or "none"
    Ref<Text> books;         // mission counters
    Ref<Text> vaza;
    Ref<Text> zmey;
    Ref<Text> medal;
    Ref<Text> dudka;
    Ref<Text> qual;          // name of the quality level
    int qlevel = 0;          // current quality level, 0 to 5
    Ref<SceneObject> mMenu;  // the five panels
    Ref<SceneObject> ExitMenu;
    Ref<SceneObject> SettingMenu;
    Ref<SceneObject> MissionMenu;
    Ref<SceneObject> ShopMenu;
    bool mm = false;         // panel shown: main, settings, exit, missions, shop
    bool sm = false;
    bool em = false;
    bool msm = false;
    bool shm = false;
    int b = 0;               // stored counts of books, vases, snakes, medals, flutes (scene start)
    int v = 0;
    int z = 0;
    int m = 0;
    int d = 0;
    int dComplited = 0;      // distance mission: 1 complete, 2 not complete
    // unLock: process-wide (MainMenuState)

    static constexpr const char* kQualityNames[6] = {N_("Fast"), N_("Simple"), N_("Normal"),
                                                       N_("Good"), N_("Beautiful"), N_("Fantastic")};
    static constexpr int kDistanceTarget = 10000;  // metres in one run

    void start() override;
    void update() override;

    void Sets();
    void Miss();
    void Shop();
    void GoBack();
    void QuitGame();
    void goExit();
    void QualityButton();
    void StartGame();
    void More();

private:
    void only(bool& flag);
    void missionLabels();
    void quality();
};

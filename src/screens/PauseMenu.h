#pragma once
#include "core/PowerUps.h"
#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class Image;
class Text;

// The run scene's screen component. Each frame it shows the run's coins, distance and lamps,
// the timer of each running power-up, keeps the results panel's numbers current, drains the
// revive ring during an offer, and decides the process-wide pause flag Pause. Its operations
// are the run screen's buttons: pause, resume, the two restarts and back to the menu.
class PauseMenu : public Component, public PauseMenuState, public PauseMenuPowerUps {
public:
    // Pause: process-wide (PauseMenuState)
    Ref<Text> coinText;       // heads-up coin counter
    Ref<Text> goCoins;        // results panel: coins of the run
    Ref<Text> goDist;         // results panel: distance of the run
    Ref<Text> distanceText;   // heads-up distance counter
    int coinCount = 0;        // the run's coins as read this frame
    int dist = 0;             // the run's distance as read this frame, truncated toward zero
    // The power-ups' indicators: PauseMenuPowerUps (magnit, botu, kover, rawX2 and backgrounds).
    Ref<Image> SavB;          // the ring on the revive button
    bool end = false;         // the restart from the results panel was pressed
    bool isp = false;         // the pause button is in effect
    Ref<Text> LampCount;      // lamps in stock

    void awake() override;
    void update() override;

    void Paused();     // pause button
    void PausedOff();  // resume button
    void Rest();       // restart on the pause panel
    void Rest2();      // restart on the results panel
    void MainMenu();   // back to the menu

private:
    void indicators();
};

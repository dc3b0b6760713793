#include "screens/PauseMenu.h"

#include <string>

#include "app/Engine.h"
#include "core/Adverts.h"
#include "core/CrashCause.h"
#include "time/Time.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {
constexpr float kReviveDrainPerSecond = 0.25f;  // a full ring empties in the offer's 4 seconds

// A running power-up shows its indicator and background at the fill `share` gives; a stopped
// one is refilled and hidden (its duration may still be 0 then, so `share` is not called).
template <class Share>
void indicator(bool running, Image& image, Image& background, Share share) {
    if (running) {
        image.setEnabled(true);
        background.setEnabled(true);
        image.fillAmount = share();
    } else {
        image.fillAmount = 1.0f;
        image.setEnabled(false);
        background.setEnabled(false);
    }
}
}  // namespace

void PauseMenu::awake() {
    end = false;
    isp = false;
}

void PauseMenu::update() {
    using C = ControllerState;
    LampCount->text = std::to_string(C::roundLife);

    if (C::die && !end) Pause = true;
    else if (!C::die && end) Pause = false;

    if (C::lifesave) {
        Pause = true;
        // The ring drains from when the offer shows, after the crash's beat, as its clock runs.
        if (!CrashState::holding) SavB->fillAmount -= kReviveDrainPerSecond * Time::deltaTime();
    } else if (!C::die && !isp) {
        Pause = false;
        SavB->fillAmount = 1.0f;
    }

    if (!C::stopGame) indicators();

    coinCount = C::coinCount;
    dist = static_cast<int>(GenerationState::Distance);  // truncates toward zero
    goCoins->text = std::to_string(coinCount);
    goDist->text = std::to_string(dist);
    if (!Pause) {
        coinText->text = std::to_string(coinCount);
        distanceText->text = std::to_string(dist);
    }
}

void PauseMenu::indicators() {
    for (const PowerUp& p : kPowerUps) {
        Image& icon = *(this->*p.icon);
        // The share of its time gone; the flight's ring, which has no timer here, starts full
        // and loses one frame's share each frame.
        indicator(*p.on, icon, *(this->*p.iconBG), [&] {
            return p.timer ? *p.timer / *p.duration : icon.fillAmount - Time::deltaTime() / *p.duration;
        });
    }
}

void PauseMenu::Paused() {
    isp = true;
    Pause = true;
}

void PauseMenu::PausedOff() {
    isp = false;
    Pause = false;
}

void PauseMenu::Rest() {
    Pause = false;
    Engine::get().loadScene("game");
}

void PauseMenu::Rest2() {
    end = true;
    Pause = false;
    Engine::get().loadScene("game");
}

void PauseMenu::MainMenu() {
    Pause = false;
    Engine::get().loadScene("menu");
    showInterstitialAdvert();
}

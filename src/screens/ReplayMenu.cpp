#include "screens/ReplayMenu.h"

#include <cmath>
#include <filesystem>
#include <string>

#include "app/Engine.h"
#include "core/Replays.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"

void ReplayMenu::start() {
    std::error_code ec;
    if (bestButton) bestButton->setActive(!Replays::folder().empty() && std::filesystem::exists(Replays::bestFile(), ec));
    if (dailyCaption) {
        const auto best = Replays::dailyBest();
        dailyCaption->text = best ? "Daily " + std::to_string(static_cast<int>(*best)) + " m" : "Daily run";
    }
}

void ReplayMenu::WatchBest() {
    std::string error;
    Replays::watch(Engine::get(), Replays::bestFile(), error);
}

void ReplayMenu::DailyRun() { Replays::startDaily(Engine::get()); }

/*
 * Settles the button and the caption once, at start, and hands each press to Replays together with
 * the engine.
 */
#include "screens/ReplayMenu.h"

#include <cmath>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "app/Engine.h"
#include "core/Replays.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"

void ReplayMenu::start() {
    std::error_code ec;
    // With ec passed, a failed look at the file reads as false and hides the button instead of
    // throwing.
    if (bestButton) bestButton->setActive(!Replays::folder().empty() && std::filesystem::exists(Replays::bestFile(), ec));
    if (dailyCaption) {
        const auto best = Replays::dailyBest();
        // The cast cuts the fraction off: a best of 812.9 shows as 812.
        dailyCaption->text = best ? fmt::format(N_("Daily {} m"), static_cast<int>(*best)) : std::string(N_("Daily run"));
    }
}

void ReplayMenu::WatchBest() {
    std::string error;
    Replays::watch(Engine::get(), Replays::bestFile(), error);
}

void ReplayMenu::DailyRun() { Replays::startDaily(Engine::get()); }

// A whole session with the keyboard alone, through the real X server: xdotool presses keys and
// never moves or clicks the pointer (a real pointer movement would hide the focus ring, which
// every step here looks for). The game runs as its own process. After each key the test waits,
// as long as a loaded machine needs, for a screenshot (F12) that shows the key's effect: the
// ring around the control it moved to, or the panel it opened, read at the controls' rectangles
// learnt here in a window of the same size. Launch, the gift, PLAY, a run paused and resumed, a
// crash, the results, the menu, the shop and a purchase, the settings, and the exit panel's Yes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <utility>
#include <string>
#include <thread>

#include "GameLog.h"
#include "PrivateDisplay.h"
#include "RunGame.h"
#include "WindowShot.h"
#include "WindowedGame.h"
#include "LearntRects.h"
#include "XDoTool.h"
#include "ads/HouseAdView.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"
#include "ui/UiRect.h"

namespace {

using namespace std::chrono_literals;
using Colour = WindowShot::Colour;
using Shown = std::function<bool(const WindowShot&)>;

constexpr const char* kShotLine = "Screenshot saved: ";
constexpr const char* kRetry = "retry";
// How long one step may take on a machine under load: generous, since a step that is done is
// seen at once and only a broken one waits this long.
constexpr auto kStep = 90s;

bool red(const Colour& c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }
bool blue(const Colour& c) { return c[2] > 80 && c[2] > c[0] + 35 && c[2] > c[1] + 35; }
bool teal(const Colour& c) { return c[1] > 90 && c[2] > 90 && c[0] < 80; }
bool green(const Colour& c) { return c[1] > 100 && c[1] > c[0] + 50 && c[1] > c[2] + 30; }
// The focus ring's light band (drawn cream, 1.0 / 0.96 / 0.7).
bool cream(const Colour& c) { return c[0] > 225 && c[1] > 205 && c[2] > 130 && c[2] < 215; }

const char* const kGift = "Menu/DailyGift/Panel/Box";
const char* const kShop = "Menu/ShopMenu/Box";

class KeyboardSessionTest : public WindowedGame {
protected:
    void learn(const std::string& scene, std::initializer_list<std::string> paths) { learnRects(engine(), scene, paths, rects); }
    Colour face(const WindowShot& s, const std::string& path) const {
        const Rect& r = rects.at(path);
        return s.at(static_cast<int>(r.x + r.width / 10), static_cast<int>(r.y + r.height / 2));
    }
    Shown shown(const std::string& path, bool (*colour)(const Colour&)) const {
        return [this, path, colour](const WindowShot& s) { return colour(face(s, path)); };
    }
    // The ring around a control: its light band on all four sides, just outside the rectangle.
    bool ringAround(const WindowShot& s, const std::string& path) const {
        const Rect& r = rects.at(path);
        const float t = std::clamp(std::min(r.width, r.height) * 0.08f, 3.0f, 8.0f);
        const int cx = static_cast<int>(r.x + r.width / 2), cy = static_cast<int>(r.y + r.height / 2);
        const int left = static_cast<int>(std::lround(r.x - t)), right = static_cast<int>(std::lround(r.x + r.width + t));
        const int top = static_cast<int>(std::lround(r.y - t)), bottom = static_cast<int>(std::lround(r.y + r.height + t));
        return cream(s.at(left, cy)) && cream(s.at(right, cy)) && cream(s.at(cx, top)) && cream(s.at(cx, bottom));
    }
    // Whether what a label shows differs between two shots: its light and its dark pixels.
    bool textChanged(const WindowShot& a, const WindowShot& b, const std::string& path) const {
        const Rect& r = rects.at(path);
        return a.changed(b, r, [](const Colour& c) { return c[0] + c[1] + c[2] > 450; }) +
                   a.changed(b, r, [](const Colour& c) { return c[0] + c[1] + c[2] < 200; }) >
               20;
    }
    Shown ringOn(const std::string& path) const {
        return [this, path](const WindowShot& s) { return ringAround(s, path); };
    }
    // Which learnt control the ring is around, for a failure's message.
    std::string ringAt(const WindowShot& s) const {
        if (s.empty()) return "no screenshot";
        for (const auto& [path, r] : rects)
            if (ringAround(s, path)) return "the ring is on " + path;
        return "the ring is on no control learnt";
    }
    // Adverts opened and closed so far, as the log says (the house network's interstitial and
    // its rewarded video alike).
    std::pair<int, int> adverts() const {
        std::pair<int, int> n{0, 0};
        for (const std::string& l : log->lines()) {
            if (l.find("HandleAdOpened event received") != std::string::npos ||
                l.find("HandleRewardBasedVideoOpened event received") != std::string::npos)
                ++n.first;
            if (l.find("HandleAdClosed event received") != std::string::npos ||
                l.find("HandleRewardBasedVideoClosed event received") != std::string::npos)
                ++n.second;
        }
        return n;
    }
    WindowShot shoot() {
        const size_t before = log->count(kShotLine);
        xdo->key("F12");
        const std::string line = log->waitFor(kShotLine, before, 30s);
        if (line.empty()) return {};
        return WindowShot::load(line.substr(line.find(kShotLine) + std::string(kShotLine).size()));
    }
    std::string logTail() const {
        const std::vector<std::string> lines = log->lines();
        std::string out;
        for (size_t i = lines.size() > 6 ? lines.size() - 6 : 0; i < lines.size(); ++i) out += "\n  " + lines[i];
        return out;
    }
    // Screenshots until one shows `done`. An advert in the way (as the log says) is closed: its
    // cover takes the focus (the ring on its Close, waited for), Enter closes it, and the log's
    // word that it closed is waited for before anything else. With `retryIf`, a shot after an
    // advert closed that shows it ends the wait at once, marked kRetry.
    WindowShot until(const std::string& what, const Shown& done, const Shown* retryIf = nullptr) {
        const auto begun = std::chrono::steady_clock::now();
        bool advertClosed = false;
        WindowShot s;
        do {
            s = shoot();
            if (s.empty()) continue;
            if (const auto [opened, closed] = adverts(); opened > closed) {
                if (!ringAround(s, "advert/Close")) continue;
                xdo->key("Return");
                while (adverts().second == closed && std::chrono::steady_clock::now() < begun + kStep)
                    std::this_thread::sleep_for(20ms);
                advertClosed = true;
                continue;
            }
            if (done(s)) {
                if (std::getenv("BD_SESSION_TRACE"))
                    std::cerr << "session: " << what << " after "
                              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun).count()
                              << " ms\n";
                return s;
            }
            if (advertClosed && retryIf && (*retryIf)(s)) {
                failed = kRetry;
                return s;
            }
        } while (std::chrono::steady_clock::now() < begun + kStep);
        // The screenshots go with the data folder; BD_SESSION_KEEP=FILE keeps the last one.
        if (const char* keep = std::getenv("BD_SESSION_KEEP"); keep && !s.empty())
            std::filesystem::copy_file(s.file, keep, std::filesystem::copy_options::overwrite_existing);
        failed = what + " (" + ringAt(s) + "; the game's log ends: " + logTail() + ")";
        return s;
    }
    // A key, then the screenshots until its effect shows. Should an advert have come up and
    // taken the key, leaving things as they were (`before`), the key goes again.
    WindowShot press(const std::string& key, const std::string& what, const Shown& done,
                     const Shown& before = [](const WindowShot&) { return false; }) {
        WindowShot s;
        for (int attempt = 0; attempt < 3; ++attempt) {
            xdo->key(key);
            failed.clear();
            s = until(what, done, &before);
            if (failed != kRetry) break;
        }
        if (failed == kRetry) failed = what + " (an advert took the key three times)";
        return s;
    }

    std::map<std::string, Rect> rects;
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<GameProcess> game;
    std::unique_ptr<XDoTool> xdo;
    std::unique_ptr<GameLog> log;
    std::string failed;
};

TEST_F(KeyboardSessionTest, LaunchToExitWithTheKeyboardAlone) {
    if (!XDoTool::available()) GTEST_SKIP() << "xdotool is missing (scripts/setup-deps installs it)";
    const std::string gift = kGift, shop = kShop;
    learn("menu", {gift + "/Cells/Cell0", gift + "/Cells/Cell0/Take", gift + "/Close", "Menu/mMenu/Play", "Menu/mMenu/Missions",
                   "Menu/mMenu/Shop", "Menu/mMenu/Settings", "Menu/mMenu/More", "Menu/mMenu/Exit", "Menu/mMenu/Daily",
                   "Menu/mMenu/Best", "Menu/mMenu/Gift", shop + "/Steps/Left", shop + "/Steps/Right", shop + "/WardrobeTab/BuyButton", shop + "/WardrobeTab/ItemName",
                   shop + "/ClothesTab", shop + "/PowerUpsTab", shop + "/Back", "Menu/SettingMenu/Box/Quality",
                   "Menu/SettingMenu/Box/Back", "Menu/ExitMenu/Box/Yes", "Menu/ExitMenu/Box/No"});
    learn("game", {"HUD/TopBar/PauseButton", "HUD/PausePanel/Box/Resume", "ResultsPanel/Shade/Box/Restart",
                   "ResultsPanel/Shade/Box/Menu"});
    ASSERT_TRUE(rects.count("advert/Close"));
    if (std::getenv("BD_SESSION_TRACE"))
        for (const auto& [p, r] : rects) std::cerr << "rect " << p << " " << r.x << "," << r.y << " " << r.width << "x" << r.height << "\n";

    display = std::make_unique<PrivateDisplay>(640, 1024);
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    TempDir data;
    game = std::make_unique<GameProcess>();
    std::string error;
    // Seeded, so the unsteered hero meets the same street every time and no first-run lesson
    // holds his run up; --seconds only bounds a session that went wrong.
    ASSERT_TRUE(game->start({"env", "DISPLAY=" + display->name(), "SDL_AUDIODRIVER=dummy"},
                            {"--seed", "7", "--seconds", "900", "--data-dir", data.path().string()}, error))
        << error;
    xdo = std::make_unique<XDoTool>(display->name());
    log = std::make_unique<GameLog>(data.path() / "game.log");
    ASSERT_TRUE(xdo->findWindow("Bazaar Dash", 120)) << xdo->lastError();

    const Shown menuShown = shown("Menu/mMenu/Play", red);
    const Shown runShown = shown("HUD/TopBar/PauseButton", blue);
    const Shown resultsShown = shown("ResultsPanel/Shade/Box/Restart", red);
    const auto both = [](Shown a, Shown b) -> Shown { return [a, b](const WindowShot& s) { return a(s) && b(s); }; };

    // The gift: the first key shows the ring where the focus is, on Take; Enter takes the gift;
    // Tab goes on to Close, Enter closes the panel, and PLAY has the focus on the menu.
    WindowShot s = until("gift", shown(gift + "/Cells/Cell0/Take", red));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Tab", "ring on Take", ringOn(gift + "/Cells/Cell0/Take"));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Return", "gift taken", [&](const WindowShot& w) { return w.count(rects.at(gift + "/Cells/Cell0"), green) > 2000; });
    ASSERT_EQ(failed, "") << s.file;
    s = press("Tab", "ring on the gift's Close", ringOn(gift + "/Close"));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Return", "menu with PLAY focused", both(menuShown, ringOn("Menu/mMenu/Play")));
    ASSERT_EQ(failed, "") << s.file;

    // PLAY; the run; Escape pauses, the ring comes to Resume, Enter goes on. An unsteered hero
    // may have crashed already on a slow machine (the results are up): then there is nothing to
    // pause, and the session goes on to the results (the pause panel's keys are also walked in
    // KeyboardPanelsTest).
    s = press("Return", "run", runShown);
    ASSERT_EQ(failed, "") << s.file;
    const auto resume = "HUD/PausePanel/Box/Resume";
    const Shown paused = [&](const WindowShot& w) { return teal(face(w, resume)) || ringAround(w, resume); };
    s = press("Escape", "paused", [&](const WindowShot& w) { return paused(w) || resultsShown(w); });
    ASSERT_EQ(failed, "") << s.file;
    if (paused(s)) {
        s = until("ring on Resume", [&](const WindowShot& w) { return ringAround(w, resume) || resultsShown(w); });
        ASSERT_EQ(failed, "") << s.file;
        if (!resultsShown(s)) {
            s = press("Return", "resumed", [&](const WindowShot& w) { return runShown(w) || resultsShown(w); });
            ASSERT_EQ(failed, "") << s.file;
        }
    }

    // Nobody steers: the hero crashes. The results take the focus on Run again (an advert that
    // comes with the crash is closed first); Down goes to Menu, Enter goes there.
    ASSERT_NE(log->waitFor("Ads Shows", 0, 180s), "") << "the hero never died";
    s = until("results with Run again focused", both(resultsShown, ringOn("ResultsPanel/Shade/Box/Restart")));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Down", "ring on the results' Menu", ringOn("ResultsPanel/Shade/Box/Menu"),
              ringOn("ResultsPanel/Shade/Box/Restart"));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Return", "menu after the run", both(menuShown, ringOn("Menu/mMenu/Play")), ringOn("ResultsPanel/Shade/Box/Menu"));
    ASSERT_EQ(failed, "") << s.file;

    // The shop: Down to it from PLAY, Enter opens it; the ring goes to the outfits' step; Enter
    // steps until an outfit can be bought; Tab to Buy, Enter buys; Escape goes back.
    s = press("Down", "ring on the menu's Shop", ringOn("Menu/mMenu/Shop"), ringOn("Menu/mMenu/Play"));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Return", "shop", shown(shop + "/Steps/Right", [](const Colour& c) { return c[0] > 150 && c[2] < 70; }),
              ringOn("Menu/mMenu/Shop"));
    ASSERT_EQ(failed, "") << s.file;
    s = until("the shop's first control focused", [&](const WindowShot& w) { return ringAt(w) != "the ring is on no control learnt"; });
    ASSERT_EQ(failed, "") << s.file;
    std::string at = ringAt(s);
    for (int moves = 0; moves < 8 && !ringAround(s, shop + "/Steps/Right"); ++moves) {
        // Tab walks the panel in reading order; the step comes round.
        s = press("Tab", "the ring moved on from " + at, [&](const WindowShot& w) { return ringAt(w) != at && ringAt(w).find("no control") == std::string::npos; });
        ASSERT_EQ(failed, "") << s.file;
        at = ringAt(s);
    }
    ASSERT_TRUE(ringAround(s, shop + "/Steps/Right")) << at << " in " << s.file;
    bool buyable = green(face(s, shop + "/WardrobeTab/BuyButton"));
    for (int step = 0; step < 4 && !buyable; ++step) {
        const WindowShot before = s;
        // The step shows the next outfit's name.
        s = press("Return", "the next outfit", [&](const WindowShot& w) { return textChanged(w, before, shop + "/WardrobeTab/ItemName"); });
        ASSERT_EQ(failed, "") << s.file;
        buyable = green(face(s, shop + "/WardrobeTab/BuyButton"));
    }
    ASSERT_TRUE(buyable) << "no outfit to buy after four steps, " << s.file;
    at = ringAt(s);
    for (int moves = 0; moves < 8 && !ringAround(s, shop + "/WardrobeTab/BuyButton"); ++moves) {
        s = press("Tab", "the ring moved on from " + at, [&](const WindowShot& w) { return ringAt(w) != at && ringAt(w).find("no control") == std::string::npos; });
        ASSERT_EQ(failed, "") << s.file;
        at = ringAt(s);
    }
    ASSERT_TRUE(ringAround(s, shop + "/WardrobeTab/BuyButton")) << at << " in " << s.file;
    s = press("Return", "bought", [&](const WindowShot& w) { return !green(face(w, shop + "/WardrobeTab/BuyButton")); });
    ASSERT_EQ(failed, "") << s.file;
    s = press("Escape", "menu after the shop", menuShown);
    ASSERT_EQ(failed, "") << s.file;

    // The settings and back.
    s = until("menu focused after the shop", [&](const WindowShot& w) { return ringAt(w).find("Menu/mMenu/") != std::string::npos; });
    ASSERT_EQ(failed, "") << s.file;
    at = ringAt(s);
    for (int moves = 0; moves < 10 && !ringAround(s, "Menu/mMenu/Settings"); ++moves) {
        s = press("Tab", "the ring moved on from " + at, [&](const WindowShot& w) { return ringAt(w) != at && ringAt(w).find("Menu/mMenu/") != std::string::npos; });
        ASSERT_EQ(failed, "") << s.file;
        at = ringAt(s);
    }
    ASSERT_TRUE(ringAround(s, "Menu/mMenu/Settings")) << at << " in " << s.file;
    s = press("Return", "settings", shown("Menu/SettingMenu/Box/Quality", teal), ringOn("Menu/mMenu/Settings"));
    ASSERT_EQ(failed, "") << s.file;
    s = press("Escape", "menu after the settings", menuShown, shown("Menu/SettingMenu/Box/Quality", teal));
    ASSERT_EQ(failed, "") << s.file;

    // Escape opens the exit panel (an advert comes first and is closed); the ring goes to Yes,
    // Enter quits.
    s = press("Escape", "exit panel", shown("Menu/ExitMenu/Box/Yes", red), menuShown);
    ASSERT_EQ(failed, "") << s.file;
    s = until("exit panel focused", [&](const WindowShot& w) { return ringAround(w, "Menu/ExitMenu/Box/Yes") || ringAround(w, "Menu/ExitMenu/Box/No"); });
    ASSERT_EQ(failed, "") << s.file;
    if (!ringAround(s, "Menu/ExitMenu/Box/Yes")) {
        s = press("Left", "ring on Yes", ringOn("Menu/ExitMenu/Box/Yes"));
        ASSERT_EQ(failed, "") << s.file;
    }
    xdo->key("Return");
    const GameRun ended = game->wait(120);
    ASSERT_EQ(ended.exitCode, 0) << ended.err;
    const auto summary = nlohmann::json::parse(ended.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << ended.out;
    EXPECT_EQ(summary["runs"], 1);
    EXPECT_EQ(summary["deaths"], 1);
    const int banked = summary["coinsBanked"].get<int>();
    PrefStore::close();
    ASSERT_TRUE(SaveSystem::start(data.path(), sourceContentDir(), error)) << error;
    // The outfit was paid for out of the gift and the run's coins.
    EXPECT_LT(SPrefs::GetInt(SaveKeys::acoin), DailyGiftController::giftCoins(0) + banked);
    EXPECT_TRUE(SPrefs::GetInt(SaveKeys::rd_pp) == 1 || SPrefs::GetInt(SaveKeys::gr_pp) == 1);
}

}  // namespace

// A person's session through the real X server: the game runs as its own process in a window of
// an X server of the test's own, and xdotool moves the pointer, clicks, drags and presses keys as
// a mouse and a keyboard do (no call into the game). The test sees only what a person sees: F12
// makes the game write what the window shows, and each step waits for a screenshot that shows
// the step done. The places to click are the game's own control rectangles, worked out here in
// a window of the same 540 x 960; the end of the session is checked in the saved store.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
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
#include "core/RunState.h"
#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "core/TutorialProgress.h"
#include "prefs/PrefStore.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"
#include "shop/CharBuy.h"
#include "ui/UiRect.h"

namespace {

using namespace std::chrono_literals;
using Colour = WindowShot::Colour;

constexpr const char* kShotLine = "Screenshot saved: ";
constexpr int kCapItem = 8;  // the Rastaman cap (cap 5), the shop's eighth position

bool red(const Colour& c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }
bool blue(const Colour& c) { return c[2] > 80 && c[2] > c[0] + 35 && c[2] > c[1] + 35; }
bool ochre(const Colour& c) { return c[0] > 150 && c[1] > 90 && c[1] < 160 && c[2] < 70; }
bool green(const Colour& c) { return c[1] > 100 && c[1] > c[0] + 50 && c[1] > c[2] + 30; }
bool dark(const Colour& c) { return c[0] < 45 && c[1] < 45 && c[2] < 45; }
// The Rastaman cap's green (the guard's coat is a darker one).
bool rastaGreen(const Colour& c) { return c[1] > 90 && c[1] > c[0] + 40 && c[1] > c[2] + 40; }
// Light text: the HUD's and the purse's numbers.
bool lightText(const Colour& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
// Gold text: the shop's item names.
bool goldText(const Colour& c) { return c[0] > 180 && c[1] > 140 && c[2] < 120; }
// The hero's shirt in the starting clothing.
// The starting clothing's undyed linen, lighter and less yellow than the sand of the street.
bool shirtLinen(const Colour& c) {
    const int r = c[0], g = c[1], b = c[2];
    return b > 125 && r > 180 && r - b >= 50 && r - b <= 90 && g - b >= 20 && g - b <= 60;
}

Rect inset(const Rect& r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }

class RealInputPlayTest : public WindowedGame {
protected:
    void learn(const std::string& scene, std::initializer_list<std::string> paths) { learnRects(engine(), scene, paths, rects); }
    const Rect& rect(const std::string& path) {
        auto it = rects.find(path);
        if (it == rects.end()) throw std::runtime_error("no rectangle learnt for " + path);
        return it->second;
    }
    // A button's face beside its caption, as MenuPlayThroughTest samples it.
    Colour face(const WindowShot& s, const std::string& path) {
        const Rect& r = rect(path);
        return s.at(static_cast<int>(r.x + r.width / 10), static_cast<int>(r.y + r.height / 2));
    }
    void click(const std::string& path) {
        const Rect& r = rect(path);
        xdo->click(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
    }
    // A house advert covers the window: its card with the dark close box in the corner.
    bool advertShown(const WindowShot& s) {
        const Rect close = inset(rect("advert/Close"), 3);
        const Rect card = inset(rect("advert/Card"), 6);
        const Colour a = s.at(static_cast<int>(card.x), static_cast<int>(card.y + card.height));
        const Colour b = s.at(static_cast<int>(card.x + card.width), static_cast<int>(card.y + card.height));
        return dark(s.at(static_cast<int>(close.x), static_cast<int>(close.y))) &&
               dark(s.at(static_cast<int>(close.x + close.width), static_cast<int>(close.y + close.height))) && !dark(a) &&
               a == b;
    }

    // F12, then the picture the game wrote; BD_SHOT_DIR=DIR keeps a copy as DIR/real-input-STEP.png.
    WindowShot shoot(const std::string& step) {
        const size_t before = log->count(kShotLine);
        xdo->key("F12");
        const std::string line = log->waitFor(kShotLine, before, 15s);
        if (line.empty()) return {};
        WindowShot s = WindowShot::load(line.substr(line.find(kShotLine) + std::string(kShotLine).size()));
        if (const char* dir = std::getenv("BD_SHOT_DIR"); dir && !s.empty()) {
            std::error_code ec;
            std::filesystem::copy_file(s.file, std::filesystem::path(dir) / ("real-input-" + step + ".png"),
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        return s;
    }
    // Screenshots until one shows `done`, at most `limit` long; an advert in the way is closed
    // with its X, as a person closes it. The last shot when the time ran out.
    WindowShot waitFor(const std::string& step, const std::function<bool(const WindowShot&)>& done,
                       std::chrono::seconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        WindowShot s;
        do {
            s = shoot(step);
            if (s.empty()) continue;
            if (advertShown(s)) {
                click("advert/Close");
                ++advertsClosed;
                std::this_thread::sleep_for(300ms);
                continue;
            }
            if (done(s)) return s;
        } while (std::chrono::steady_clock::now() < deadline);
        failed = step + (display->running() ? "" : " (the X server is gone: " + display->ending() + ")") + (game->running() ? "" : " (the game has ended)") +
                 (xdo->lastError().empty() ? "" : "; xdotool said: " + xdo->lastError());
        return s;
    }
    // The lost run's results panel with these numbers, drawn in this process's window from the
    // run scene loaded by learn(), to read a shot of the game's panel against.
    WindowShot drawResults(int coins, int metres) {
        ControllerState::coinCount = coins;
        GenerationState::Distance = static_cast<float>(metres) + 0.25f;
        PauseMenuState::Pause = true;  // the track stands still while the panel shows
        engine().find("ResultsPanel")->setActive(true);
        engine().runFrames(2);
        WindowShot s;
        std::vector<uint8_t> rgba = pixels(s.width, s.height);
        for (size_t i = 0; i < rgba.size(); i += 4) s.px.insert(s.px.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        return s;
    }
    // Where the hero's shirt is across the window (the mean column of its linen), -1 when unseen.
    static double shirtColumn(const WindowShot& s) {
        double sum = 0;
        int n = 0;
        for (int y = s.height * 7 / 20; y < s.height * 17 / 20; ++y)
            for (int x = 0; x < s.width; ++x)
                if (shirtLinen(s.at(x, y))) {
                    sum += x;
                    ++n;
                }
        return n > 200 ? sum / n : -1.0;
    }
    // The hero's head and what he wears on it, in the run's chase view.
    Rect headOfTheRunner(const WindowShot& s) const {
        return {s.width * 0.38f, s.height * 0.3f, s.width * 0.24f, s.height * 0.35f};
    }

    std::string logTail() const {
        const auto lines = log->lines();
        std::string out;
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
        return out;
    }

    std::map<std::string, Rect> rects;
    std::unique_ptr<PrivateDisplay> display;
    std::unique_ptr<GameProcess> game;
    std::unique_ptr<XDoTool> xdo;
    std::unique_ptr<GameLog> log;
    int advertsClosed = 0;
    std::string failed;  // the step whose screen never came
};

TEST_F(RealInputPlayTest, APersonPlaysLosesBuysACapAndWearsItInTheNextRun) {
    if (!XDoTool::available()) GTEST_SKIP() << "xdotool is missing (scripts/setup-deps installs it)";
    std::string error;
    const std::string gift = "Menu/DailyGift/Panel/Box";
    const std::string shop = "Menu/ShopMenu/Box";
    learn("menu", {"Menu/DailyGift/Panel/Box/Cells/Cell0", "Menu/DailyGift/Panel/Box/Cells/Cell0/Take",
                   "Menu/DailyGift/Panel/Box/Close", "Menu/mMenu/Play", "Menu/mMenu/Shop", "Menu/mMenu/Exit",
                   "Menu/Purse/Value", "Menu/ShopMenu/Box/Steps/Right", "Menu/ShopMenu/Box/Back",
                   "Menu/ShopMenu/Box/WardrobeTab/BuyButton", "Menu/ShopMenu/Box/WardrobeTab/ItemName",
                   "Menu/ExitMenu/Box/Yes"});
    const int capPrice = engine().find("Shop")->getComponent<CharBuy>()->cape5;
    learn("game", {"HUD/TopBar/Coins/Value", "HUD/TopBar/PauseButton", "ResultsPanel/Shade/Box/Restart",
                   "ResultsPanel/Shade/Box/Menu", "ResultsPanel/Shade/Box/Coins/Value",
                   "ResultsPanel/Shade/Box/Distance/Value"});
    ASSERT_TRUE(rects.count("advert/Close")) << "no house advert view in the scenes";

    display = std::make_unique<PrivateDisplay>(640, 1024);
    ASSERT_FALSE(display->name().empty()) << "Xvfb did not start";
    TempDir data;
    // This person has had the first run's tutorial (its own tests teach it): his runs play on.
    PrefStore::open(data.path());
    TutorialProgress::skip();
    PrefStore::open(saves.path());
    game = std::make_unique<GameProcess>();
    // --seconds only bounds a session that went wrong; the person quits through the menu.
    ASSERT_TRUE(game->start({"env", "DISPLAY=" + display->name(), "SDL_AUDIODRIVER=dummy"},
                           {"--seconds", "600", "--data-dir", data.path().string()}, error))
        << error;
    xdo = std::make_unique<XDoTool>(display->name());
    log = std::make_unique<GameLog>(data.path() / "game.log");
    if (!xdo->findWindow("Bazaar Dash", 60)) {
        const GameRun r = game->wait(0);
        FAIL() << "no game window on " << display->name() << "; xdotool said: " << xdo->lastError() << "; the game said:\n" << r.err;
    }

    auto shown = [&](const char* path, bool (*colour)(const Colour&)) {
        return [this, path, colour](const WindowShot& s) { return colour(face(s, path)); };
    };
    auto menuShown = shown("Menu/mMenu/Play", red);
    auto runShown = shown("HUD/TopBar/PauseButton", blue);
    auto resultsShown = [&](const WindowShot& s) {
        return red(face(s, "ResultsPanel/Shade/Box/Restart")) && blue(face(s, "ResultsPanel/Shade/Box/Menu"));
    };

    // The first launch greets the player with the day's gift: he takes it and closes the panel.
    WindowShot s = waitFor("gift", shown("Menu/DailyGift/Panel/Box/Cells/Cell0/Take", red), 60s);
    ASSERT_EQ(failed, "") << s.file << "\n" << logTail();
    click(gift + "/Cells/Cell0/Take");
    s = waitFor("gift-taken", [&](const WindowShot& w) { return w.count(rect(gift + "/Cells/Cell0"), green) > 2000; }, 20s);
    ASSERT_EQ(failed, "") << s.file;
    click(gift + "/Close");
    const WindowShot menu = waitFor("menu", menuShown, 20s);
    ASSERT_EQ(failed, "") << menu.file;

    // PLAY, through the loading screen into the run.
    click("Menu/mMenu/Play");
    const WindowShot run = waitFor("run", runShown, 60s);
    ASSERT_EQ(failed, "") << run.file << "\n" << logTail();
    ASSERT_GT(shirtColumn(run), 0) << "no hero in " << run.file;

    // The street's first coins lie in every lane: the HUD's count changes as the hero runs on.
    const Rect coins = rect("HUD/TopBar/Coins/Value");
    const WindowShot taken =
        waitFor("coins", [&](const WindowShot& w) { return runShown(w) && w.changed(run, coins, lightText) > 30; }, 60s);
    EXPECT_EQ(failed, "") << "the coin count never changed: " << taken.file;
    failed.clear();

    // A swipe to the right: the hero changes lane. On a loaded machine the game may draw so few
    // frames that the whole drag falls between two of them and reads as a tap; a person whose
    // swipe did nothing swipes again, and so does the test, up to three times.
    const double column = shirtColumn(taken);
    for (int attempt = 0; attempt < 3; ++attempt) {
        failed.clear();
        xdo->drag(200, 600, 420, 600, 6);
        s = waitFor("swiped", [&](const WindowShot& w) { return shirtColumn(w) > column + 25; }, 6s);
        if (failed.empty()) break;
    }
    EXPECT_EQ(failed, "") << "the hero stayed at column " << shirtColumn(s) << " (from " << column << ") in " << s.file;
    failed.clear();

    // Nobody steers any more: the hero runs into an obstacle and the results panel comes up.
    ASSERT_NE(log->waitFor("Ads Shows", 0, 120s), "") << "the hero never died";
    const WindowShot results = waitFor("results", resultsShown, 30s);
    ASSERT_EQ(failed, "") << results.file;

    // Back to the menu: the purse has grown by the run's coins.
    click("ResultsPanel/Shade/Box/Menu");
    const WindowShot menuAgain = waitFor("menu-after-run", menuShown, 60s);
    ASSERT_EQ(failed, "") << menuAgain.file;
    EXPECT_GT(menuAgain.changed(menu, rect("Menu/Purse/Value"), lightText), 30) << "the purse did not change: " << menuAgain.file;

    // The shop, stepped to the cap: each step shows another item.
    click("Menu/mMenu/Shop");
    WindowShot last = waitFor("shop", shown("Menu/ShopMenu/Box/Steps/Right", ochre), 20s);
    ASSERT_EQ(failed, "") << last.file;
    const Rect itemName = rect(shop + "/WardrobeTab/ItemName");
    for (int item = 1; item <= kCapItem; ++item) {
        click(shop + "/Steps/Right");
        WindowShot next = waitFor("shop-step", [&](const WindowShot& w) { return w.changed(last, itemName, goldText) > 30; }, 10s);
        ASSERT_EQ(failed, "") << "step " << item << " showed nothing new: " << next.file;
        last = next;
    }
    const Rect model{last.width * 0.3f, 0.0f, last.width * 0.4f, last.height * 0.5f};
    EXPECT_GT(last.count(model, rastaGreen), 300) << "the Rastaman cap is not on the model: " << last.file;
    EXPECT_TRUE(green(face(last, shop + "/WardrobeTab/BuyButton"))) << last.file;
    click(shop + "/WardrobeTab/BuyButton");
    const WindowShot bought =
        waitFor("bought", [&](const WindowShot& w) { return w.changed(last, rect("Menu/Purse/Value"), lightText) > 30; }, 10s);
    EXPECT_EQ(failed, "") << "the purse did not pay for the cap: " << bought.file;
    failed.clear();

    // Out of the shop and into a run: the hero wears the cap.
    click(shop + "/Back");
    const WindowShot menuWithCap = waitFor("menu-with-cap", menuShown, 20s);
    ASSERT_EQ(failed, "") << menuWithCap.file;
    // The hero standing in the menu's street wears it too.
    const Rect menuHero{menu.width * 0.5f, menu.height * 0.36f, menu.width * 0.2f, menu.height * 0.16f};
    EXPECT_GT(menuWithCap.count(menuHero, rastaGreen), menu.count(menuHero, rastaGreen) + 100) << menuWithCap.file;
    click("Menu/mMenu/Play");
    const WindowShot capped = waitFor("run-with-cap", runShown, 60s);
    ASSERT_EQ(failed, "") << capped.file;
    // The rounded hero's cap shows 145 to 200 green pixels, depending on his stride when the
    // picture is taken; the bare head under 20.
    EXPECT_GT(capped.count(headOfTheRunner(capped), rastaGreen), 60) << "no cap on the hero: " << capped.file;
    EXPECT_LT(run.count(headOfTheRunner(run), rastaGreen), 20) << "green on the bare head: " << run.file;

    // The run ends; the player goes back to the menu and quits through the exit panel.
    ASSERT_NE(log->waitFor("Ads Shows", 1, 120s), "") << "the second run never ended";
    const WindowShot results2 = waitFor("results-2", resultsShown, 30s);
    ASSERT_EQ(failed, "") << results2.file;
    click("ResultsPanel/Shade/Box/Menu");
    s = waitFor("menu-2", menuShown, 60s);
    ASSERT_EQ(failed, "") << s.file;
    click("Menu/mMenu/Exit");
    s = waitFor("exit", shown("Menu/ExitMenu/Box/Yes", red), 20s);
    ASSERT_EQ(failed, "") << s.file;
    click("Menu/ExitMenu/Box/Yes");
    const GameRun ended = game->wait(60);
    ASSERT_EQ(ended.exitCode, 0) << ended.err;

    // What the game reports and what it saved agree with what the screens showed.
    const auto summary = nlohmann::json::parse(ended.lastLine(), nullptr, false);
    ASSERT_TRUE(summary.is_object()) << ended.out;
    EXPECT_EQ(summary["runs"], 2);
    EXPECT_EQ(summary["deaths"], 2);
    EXPECT_EQ(summary["errors"], 0) << ended.err;
    const int banked = summary["coinsBanked"].get<int>();
    EXPECT_GT(banked, 0);
    // The results panels read: each shows its run's coins and metres, drawn here the same way.
    const auto& runResults = summary["runResults"];
    ASSERT_EQ(runResults.size(), 2u) << summary.dump();
    for (size_t i = 0; i < 2; ++i) {
        const WindowShot& shown = i == 0 ? results : results2;
        const int c = runResults[i]["coins"].get<int>(), m = runResults[i]["metres"].get<int>();
        SCOPED_TRACE("run " + std::to_string(i + 1) + ": " + shown.file.string());
        const WindowShot right = drawResults(c, m), wrong = drawResults(c + 1, m + 1);
        for (const char* label : {"ResultsPanel/Shade/Box/Coins/Value", "ResultsPanel/Shade/Box/Distance/Value"}) {
            EXPECT_LE(shown.changed(right, rect(label), lightText), 12) << label << " does not show " << c << " coins, " << m << " m";
            EXPECT_GT(shown.changed(wrong, rect(label), lightText), 30) << label << ": another number reads the same";
        }
    }
    PrefStore::close();
    ASSERT_TRUE(SaveSystem::start(data.path(), sourceContentDir(), error)) << error;
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), DailyGiftController::giftCoins(0) + banked - capPrice);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::c5_pp), 1);
    EXPECT_EQ(SPrefs::GetInt(SaveKeys::cap), 5);
}

}  // namespace

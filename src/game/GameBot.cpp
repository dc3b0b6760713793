#include "game/GameBot.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "app/AppOptions.h"
#include "app/Engine.h"
#include "core/PowerUps.h"
#include "input/Input.h"
#include "input/InputInjector.h"
#include "runner/Controller.h"
#include "scene/SceneObject.h"
#include "screens/DailyGiftController.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "shop/CharBuy.h"
#include "time/Time.h"
#include "ui/Button.h"
#include "ui/Text.h"
#include "ui/UiRect.h"
#include "ui/UiSystem.h"

namespace {
// Another finger than the one Bot swipes with.
constexpr int kTapFinger = 8;

template <class T>
T* firstInScene(Engine& engine) {
    for (const auto& root : engine.scene().roots())
        if (T* t = root->getComponentInChildren<T>()) return t;
    return nullptr;
}

bool within(const SceneObject& obj, const SceneObject* ancestor) {
    for (const SceneObject* o = &obj; o; o = o->transform().parent())
        if (o == ancestor) return true;
    return false;
}

std::string textOf(const Ref<Text>& t) { return t ? t->text : std::string(); }

// The shop's upgrade button of power-up `i` (in the table's order), or null past the last.
const PowerUp* upgradeChoice(int i) {
    return i >= 0 && static_cast<size_t>(i) < kPowerUps.size() ? &kPowerUps[static_cast<size_t>(i)] : nullptr;
}

bool isUpgrade(const std::string& op) {
    return std::any_of(kPowerUps.begin(), kPowerUps.end(), [&](const PowerUp& p) { return p.upgrade == op; });
}

// The number a caption shows ("Upgrede 2 500" reads 2500), or none when it shows no digits.
std::optional<long long> numberIn(const std::string& text) {
    std::optional<long long> n;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        n = n.value_or(0) * 10 + (c - '0');
        if (*n > 1'000'000'000'000LL) return std::nullopt;  // no price runs that long
    }
    return n;
}

// The price shown beside a button in its row (a caption of the row other than the button's own).
std::optional<long long> priceBeside(const Button& b) {
    const SceneObject* row = b.object().transform().parent();
    if (!row) return std::nullopt;
    for (const Text* t : row->getComponentsInChildren<Text>())
        if (!within(t->object(), &b.object()))
            if (auto n = numberIn(t->text)) return n;
    return std::nullopt;
}
}  // namespace

void GameBot::awake() {
    const auto seed = AppOptions::current().seed;
    rng_.seed(static_cast<std::mt19937::result_type>(seed.value_or(0) * 2654435761u + 12345u));
}

Button* GameBot::shownButton(const std::function<bool(const Button&)>& wanted) const {
    UiSystem* ui = Engine::get().system<UiSystem>();
    if (!ui) return nullptr;
    const auto elements = ui->elements();
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        if (b && b->isActiveAndEnabled() && b->interactable && it->rect.width > 0 && it->rect.height > 0 && wanted(*b))
            return b;
    }
    return nullptr;
}

Button* GameBot::shownOperation(const std::string& operation) const {
    return shownButton([&](const Button& b) { return b.operation == operation; });
}

Button* GameBot::tabHolding(const std::string& operation) const {
    const Button* hidden = nullptr;
    for (const auto& root : Engine::get().scene().roots()) {
        for (const Button* b : root->getComponentsInChildren<Button>(true))
            if (b->operation == operation && !b->object().activeInHierarchy()) {
                hidden = b;
                break;
            }
        if (hidden) break;
    }
    if (!hidden) return nullptr;
    // A tab shows the hidden part of the panel that holds the button.
    return shownButton([&](const Button& tab) {
        for (const auto& shown : tab.show)
            if (shown && !shown->activeInHierarchy() && within(hidden->object(), shown.get())) return true;
        return false;
    });
}

void GameBot::tap(const Button& b) {
    const Rect r = UiRect::rectOf(b.object());
    // Screen rectangles run from the top-left; touches have y up.
    tapAt_ = Vec2(r.x + r.width * 0.5f, Input::screenSize().y - (r.y + r.height * 0.5f));
    InputInjector::touchDown(kTapFinger, tapAt_);
    fingerDown_ = true;
}

bool GameBot::inRun() {
    Engine& engine = Engine::get();
    SceneObject* hero = engine.findWithTag("Player");
    Controller* controller = hero ? hero->getComponent<Controller>() : nullptr;
    if (!controller) return false;
    menuSeen_ = false;
    if (Button* revive = shownOperation("SavedLife")) {
        // A person of some skill spends a lamp on a run worth going on with, now and then.
        if (!reviveDecided_) {
            reviveDecided_ = true;
            const auto skill = AppOptions::current().botSkill;
            takeRevive_ = !skill || std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_) < 0.3f + 0.6f * *skill;
            if (!takeRevive_) ++revivesDeclined_;
        }
        if (!takeRevive_) return true;
        tap(*revive);
        ++revives_;
        reviveDecided_ = false;
        return true;
    }
    reviveDecided_ = false;
    if (SceneObject* results = controller->gameOv.get(); results && results->activeInHierarchy()) {
        // Read the run's results as shown, then back to the menu.
        if (PauseMenu* hud = firstInScene<PauseMenu>(engine)) {
            lastCoins_ = textOf(hud->goCoins);
            lastDistance_ = textOf(hud->goDist);
        }
        if (Button* menu = shownButton([&](const Button& b) { return b.operation == "MainMenu" && within(b.object(), results); })) {
            ++resultsRead_;
            tap(*menu);
            return true;
        }
        return false;
    }
    // A run paused by something else (the window lost its focus): play on.
    if (Button* resume = shownOperation("PausedOff")) {
        tap(*resume);
        return true;
    }
    return true;  // the run itself is Bot's
}

bool GameBot::shopping() {
    Engine& engine = Engine::get();
    CharBuy* shop = firstInScene<CharBuy>(engine);
    if (shop && (shopSteps_ > 0 || !tabbedFor_.empty())) {
        // A step that needed another tab first is taken now that the tab is open.
        const bool afterTab = !tabbedFor_.empty();
        std::string op = std::exchange(tabbedFor_, {});
        if (!afterTab) {
            --shopSteps_;
            // Six chances in ten (with the four power-ups) to step on through the wardrobe, one
            // for each power-up's upgrade.
            const int choice = std::uniform_int_distribution<int>(0, 5 + static_cast<int>(kPowerUps.size()))(rng_);
            op = shopSteps_ == 0 ? "Buy" : choice < 6 ? "AddRight" : std::string(upgradeChoice(choice - 6)->upgrade);
        }
        const bool upgrade = isUpgrade(op);
        if (Button* b = shownOperation(op)) {
            if (upgrade) {
                // Only what the purse can pay for, as the screen shows both; too dear, or at the
                // top of its ladder (no price shown), the step is spent looking.
                const MainMenu* menu = firstInScene<MainMenu>(engine);
                const auto price = priceBeside(*b);
                const auto purse = menu ? numberIn(textOf(menu->coinT)) : std::nullopt;
                if (!price || !purse || *purse < *price) return true;
                ++upgradesBought_;
            }
            tap(*b);
            return true;
        }
        // The button sits on the shop's other tab: open it, and take the step on the next tap.
        if (!afterTab)
            if (Button* tab = tabHolding(op)) {
                tabbedFor_ = op;
                tap(*tab);
                return true;
            }
    }
    shopSteps_ = 0;
    tabbedFor_.clear();
    if (Button* back = shownOperation("GoBack")) {
        tap(*back);
        return true;
    }
    return false;
}

bool GameBot::inMenu() {
    Engine& engine = Engine::get();
    MainMenu* menu = firstInScene<MainMenu>(engine);
    if (!menu) return false;
    if (!menuSeen_) {
        menuSeen_ = true;
        ++menuVisits_;
        shopDue_ = std::uniform_int_distribution<int>(1, std::max(1, shopEvery))(rng_) == 1;
    }
    // The daily gift panel covers the menu while a gift waits: take it, or close the panel.
    if (DailyGiftController* gift = firstInScene<DailyGiftController>(engine)) {
        if (Button* take = shownButton([&](const Button& b) { return b.operation == "OnClickGetGift" && gift->CanUserGetGift; })) {
            tap(*take);
            ++gifts_;
            return true;
        }
        if (Button* close = shownButton([&](const Button& b) { return b.object().name() == "Close" && within(b.object(), &gift->object()); })) {
            tap(*close);
            return true;
        }
    }
    if (SceneObject* shopPanel = menu->ShopMenu.get(); shopPanel && shopPanel->activeInHierarchy()) return shopping();
    // Any other panel (settings, missions, exit): back to the main one.
    if (Button* back = shownOperation("GoBack")) {
        tap(*back);
        return true;
    }
    if (shopDue_) {
        if (Button* shop = shownOperation("Shop")) {
            shopDue_ = false;
            ++shopVisits_;
            shopSteps_ = std::uniform_int_distribution<int>(3, 12)(rng_);
            tap(*shop);
            return true;
        }
    }
    if (Button* play = shownOperation("StartGame")) {
        tap(*play);
        return true;
    }
    return false;
}

bool GameBot::act() {
    // An advert over everything: close it first, as anyone would.
    if (Button* close = shownOperation("CloseCard")) {
        tap(*close);
        ++advertsClosed_;
        return true;
    }
    if (inRun()) return true;
    return inMenu();
}

void GameBot::update() {
    if (fingerDown_) {
        InputInjector::touchUp(kTapFinger, tapAt_);
        fingerDown_ = false;
        sinceAction_ = 0.0f;
        return;
    }
    sinceAction_ += Time::deltaTime();
    if (sinceAction_ < thinkEvery) return;
    if (act()) sinceAction_ = 0.0f;
}

#include "game/GameBot.h"

#include "app/AppOptions.h"
#include "app/Engine.h"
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
        tap(*revive);
        ++revives_;
        return true;
    }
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
    if (shop && shopSteps_ > 0) {
        --shopSteps_;
        std::uniform_int_distribution<int> pick(0, 9);
        const int choice = pick(rng_);
        const char* op = shopSteps_ == 0 ? "Buy" : choice < 6 ? "AddRight" : choice < 7 ? "MagnetUp" : choice < 8 ? "BotUp"
                                                                    : choice < 9 ? "DoubleUp" : "KoverUp";
        if (Button* b = shownOperation(op)) {
            tap(*b);
            return true;
        }
    }
    shopSteps_ = 0;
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

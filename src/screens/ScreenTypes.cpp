/*
 * Enters the component types of the menus and screens in the one TypeRegistry, each under a text
 * name, with pointers to the members a scene sets (fields) and to the methods it can call
 * (operations). The text and the C++ name are separate spellings: renaming a member leaves the
 * registered name as it was, and scene files go by the registered one. Values a component works
 * out while it runs are mostly left unregistered. Whether a reference may stay unset is not said
 * here; it depends on whether the component tests it before use.
 */
#include "screens/ScreenTypes.h"

#include "scene/TypeRegistry.h"
#include "screens/AdsManager.h"
#include "screens/BackKey.h"
#include "screens/DailyGiftController.h"
#include "screens/CountdownSetting.h"
#include "screens/DeathCause.h"
#include "screens/DailyGiftItem.h"
#include "screens/FlashingSetting.h"
#include "screens/LanguageSetting.h"
#include "screens/BestDistance.h"
#include "screens/LoadScene.h"
#include "screens/MainMenu.h"
#include "screens/PauseMenu.h"
#include "screens/PowerUpRing.h"
#include "screens/ReplayHud.h"
#include "screens/ResumeCountdown.h"
#include "screens/ReplayMenu.h"
#include "screens/ControlsPanel.h"
#include "screens/InputSettings.h"
#include "screens/TutorialSetting.h"
#include "screens/audioM.h"
#include "render/Texture.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

void registerScreenTypes() {
    auto& r = TypeRegistry::instance();
    // Kept in a variable because the loop below adds more fields to this same registration,
    // between the two chains.
    auto pauseMenu = r.add<PauseMenu>("PauseMenu");
    // coinCount, dist, end and isp are not registered: they are the state of a run in progress,
    // not something a scene sets.
    pauseMenu.field("coinText", &PauseMenu::coinText)
        .field("goCoins", &PauseMenu::goCoins)
        .field("goDist", &PauseMenu::goDist)
        .field("distanceText", &PauseMenu::distanceText);
    // Each power-up's indicator and its background, under the names its row gives.
    for (const PowerUp& p : kPowerUps)
        pauseMenu.field(std::string(p.iconSetting), p.icon).field(std::string(p.iconBGSetting), p.iconBG);
    // PausedOff has a second caller besides a scene's button: ResumeCountdown calls it directly
    // when its count ends, or at once when the countdown is switched off. A change to what
    // resuming does therefore reaches both ways.
    pauseMenu.field("SavB", &PauseMenu::SavB)
        .field("LampCount", &PauseMenu::LampCount)
        .op("Paused", &PauseMenu::Paused)
        .op("PausedOff", &PauseMenu::PausedOff)
        .op("Rest", &PauseMenu::Rest)
        .op("Rest2", &PauseMenu::Rest2)
        .op("MainMenu", &PauseMenu::MainMenu);
    // powerUp must be the tag of an existing row, since start throws on an unknown one. ring has
    // to be the same image that PauseMenu holds as that power-up's indicator: PauseMenu shows and
    // fills it, and PowerUpRing only follows what it finds there. All three pictures are needed,
    // as start reads their colours untested.
    r.add<PowerUpRing>("PowerUpRing")
        .field("powerUp", &PowerUpRing::powerUp)
        .field("ring", &PowerUpRing::ring)
        .field("background", &PowerUpRing::background)
        .field("icon", &PowerUpRing::icon);
    // The names repeat the members' own spelling, distanc and mMenu included. Changing one here
    // means changing it in the scene files that use it too.
    r.add<MainMenu>("MainMenu")
        .field("coinT", &MainMenu::coinT)
        .field("distanc", &MainMenu::distanc)
        .field("books", &MainMenu::books)
        .field("vaza", &MainMenu::vaza)
        .field("zmey", &MainMenu::zmey)
        .field("medal", &MainMenu::medal)
        .field("dudka", &MainMenu::dudka)
        .field("qual", &MainMenu::qual)
        .field("mMenu", &MainMenu::mMenu)
        .field("ExitMenu", &MainMenu::ExitMenu)
        .field("SettingMenu", &MainMenu::SettingMenu)
        .field("MissionMenu", &MainMenu::MissionMenu)
        .field("ShopMenu", &MainMenu::ShopMenu)
        .op("Sets", &MainMenu::Sets)
        .op("Miss", &MainMenu::Miss)
        .op("Shop", &MainMenu::Shop)
        .op("GoBack", &MainMenu::GoBack)
        .op("QuitGame", &MainMenu::QuitGame)
        .op("goExit", &MainMenu::goExit)
        .op("QualityButton", &MainMenu::QualityButton)
        .op("StartGame", &MainMenu::StartGame)
        .op("More", &MainMenu::More);
    // Fields only: this type offers a scene no operation to call.
    r.add<LoadScene>("LoadScene")
        .field("levelName", &LoadScene::levelName)
        .field("backgroundBar", &LoadScene::backgroundBar)
        .field("lineBar", &LoadScene::lineBar)
        .field("TextureBackground", &LoadScene::TextureBackground);
    // This type, FlashingSetting, TutorialSetting and CountdownSetting share one shape: the
    // caption to write on and a single operation for the press.
    r.add<LanguageSetting>("LanguageSetting").field("caption", &LanguageSetting::caption).op("Next", &LanguageSetting::Next);
    r.add<FlashingSetting>("FlashingSetting").field("caption", &FlashingSetting::caption).op("Toggle", &FlashingSetting::Toggle);
    // caption may stay unset, since TutorialSetting tests it before writing. The caption is
    // rewritten both when the panel opens and after ShowAgain.
    r.add<TutorialSetting>("TutorialSetting").field("caption", &TutorialSetting::caption).op("ShowAgain", &TutorialSetting::ShowAgain);
    // boolM and boolN bracket the time the settings panel is open: between them update writes the
    // mute caption and the percentage and saves the slider's value every frame, and outside them
    // it leaves the controls alone. The three references are used untested. muted and ismut are
    // process-wide state, so they are not fields here.
    r.add<audioM>("audioM")
        .field("mutButton", &audioM::mutButton)
        .field("volumsl", &audioM::volumsl)
        .field("volpower", &audioM::volpower)
        .op("isMute", &audioM::isMute)
        .op("boolM", &audioM::boolM)
        .op("boolN", &audioM::boolN);
    r.add<ControlsPanel>("ControlsPanel")
        .field("captions", &ControlsPanel::captions)
        .field("message", &ControlsPanel::message)
        .op("BindLeft", &ControlsPanel::BindLeft)
        .op("BindRight", &ControlsPanel::BindRight)
        .op("BindJump", &ControlsPanel::BindJump)
        .op("BindRoll", &ControlsPanel::BindRoll)
        .op("BindPause", &ControlsPanel::BindPause)
        .op("ResetControls", &ControlsPanel::ResetControls);
    r.add<InputSettings>("InputSettings")
        .field("swipeSlider", &InputSettings::swipeSlider)
        .field("rumbleCaption", &InputSettings::rumbleCaption)
        .op("Rumble", &InputSettings::Rumble);
    r.add<BackKey>("BackKey")
        .field("buttons", &BackKey::buttons)
        .field("padBackButtons", &BackKey::padBackButtons)
        .field("startButtons", &BackKey::startButtons)
        .field("onFocusLoss", &BackKey::onFocusLoss);
    // Each of the five references may stay unset: refresh tests the ones it writes to, and a
    // missing pause or skip button simply cannot be hit. While a replay plays, those two are found
    // by comparing the pointer's place with their rectangles, so they need no operation wired to
    // them; TogglePause and Skip are registered all the same.
    r.add<ReplayHud>("ReplayHud")
        .field("badge", &ReplayHud::badge)
        .field("pauseButton", &ReplayHud::pauseButton)
        .field("pauseCaption", &ReplayHud::pauseCaption)
        .field("skipButton", &ReplayHud::skipButton)
        .field("watchButton", &ReplayHud::watchButton)
        .op("WatchReplay", &ReplayHud::WatchReplay)
        .op("TogglePause", &ReplayHud::TogglePause)
        .op("Skip", &ReplayHud::Skip);
    // Either field may be left out of a menu, as start tests them separately.
    r.add<ReplayMenu>("ReplayMenu")
        .field("bestButton", &ReplayMenu::bestButton)
        .field("dailyCaption", &ReplayMenu::dailyCaption)
        .op("WatchBest", &ReplayMenu::WatchBest)
        .op("DailyRun", &ReplayMenu::DailyRun);
    r.add<BestDistance>("BestDistance").field("bestText", &BestDistance::bestText).field("newBest", &BestDistance::newBest);
    r.add<DeathCause>("DeathCause").field("causeText", &DeathCause::causeText);
    // counter and counterText are needed even where the countdown is switched off, because
    // finishing hides the counter too; pausePanel and pauseButton are tested before use. The
    // component must sit on the object that holds PauseMenu, where it looks for it when the count
    // ends. left is not registered: it starts at 0, which means no count is running.
    r.add<ResumeCountdown>("ResumeCountdown")
        .field("counter", &ResumeCountdown::counter)
        .field("counterText", &ResumeCountdown::counterText)
        .field("pausePanel", &ResumeCountdown::pausePanel)
        .field("pauseButton", &ResumeCountdown::pauseButton)
        .op("Resume", &ResumeCountdown::Resume);
    r.add<CountdownSetting>("CountdownSetting").field("caption", &CountdownSetting::caption).op("Toggle", &CountdownSetting::Toggle);
    r.add<DailyGiftItem>("DailyGiftItem")
        .field("day", &DailyGiftItem::day)
        .field("giftInfo", &DailyGiftItem::giftInfo)
        .field("GiftedPanel", &DailyGiftItem::GiftedPanel)
        .field("GiftedText", &DailyGiftItem::GiftedText)
        .field("GetGiftButton", &DailyGiftItem::GetGiftButton)
        .field("LockedPanel", &DailyGiftItem::LockedPanel)
        .op("OnClickGetGift", &DailyGiftItem::OnClickGetGift)
        .op("CannotGetGiftYet", &DailyGiftItem::CannotGetGiftYet)
        .op("CanGetGift", &DailyGiftItem::CanGetGift)
        .op("AlreadyCollected", &DailyGiftItem::AlreadyCollected);
    r.add<DailyGiftController>("DailyGiftController")
        .field("LockeInActiveGifts", &DailyGiftController::LockeInActiveGifts)
        .field("UseOnlineTime", &DailyGiftController::UseOnlineTime)
        .field("ChangeDayName", &DailyGiftController::ChangeDayName)
        .field("ChangeGiftInfo", &DailyGiftController::ChangeGiftInfo)
        .field("MaxDayCount", &DailyGiftController::MaxDayCount)
        .field("NoInternetMessage", &DailyGiftController::NoInternetMessage)
        .field("WaitingMessage", &DailyGiftController::WaitingMessage)
        .field("OnlineTimeUrl", &DailyGiftController::OnlineTimeUrl)
        .field("pl", &DailyGiftController::pl)
        .op("GetGift", &DailyGiftController::GetGift)
        .op("Save", &DailyGiftController::Save)
        .op("Load", &DailyGiftController::Load)
        .op("SetInfos", &DailyGiftController::SetInfos)
        .op("ShowNoInternetPanel", &DailyGiftController::ShowNoInternetPanel)
        .op("HideNoInternetPanel", &DailyGiftController::HideNoInternetPanel);
    // The banner, interstitial and rewarded identifiers come in two sets, one for Android and one
    // for iOS, beside a single appId. A new kind of ad therefore needs a field in each set.
    r.add<AdsManager>("AdsManager")
        .field("androidBannerId", &AdsManager::androidBannerId)
        .field("androidInterstitialId", &AdsManager::androidInterstitialId)
        .field("androidRewardedId", &AdsManager::androidRewardedId)
        .field("IOSBannerId", &AdsManager::IOSBannerId)
        .field("IOSInterstitialId", &AdsManager::IOSInterstitialId)
        .field("IOSRewardedId", &AdsManager::IOSRewardedId)
        .field("appId", &AdsManager::appId)
        .op("ShowInterAd", &AdsManager::ShowInterAd)
        .op("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
        .op("ShowBannerAd", &AdsManager::ShowBannerAd)
        .op("HideBannerAd", &AdsManager::HideBannerAd)
        .op("DestroyBannerAd", &AdsManager::DestroyBannerAd);
}

/*
 * Drives a banner, an interstitial and a rewarded video from one component. awake settles which
 * manager stays; start then initialises the interface, sets up the three adverts, requests a first
 * load for each and attaches handlers. ShowInterAd and ShowRewardedVideo check that an advert is
 * loaded, show it and request the next one. update holds PauseMenuState::Pause while a full-screen
 * advert is up, and remembers between calls what it has to give back. Advert events end in small
 * handlers that write to the log.
 */
#include "screens/AdsManager.h"

#include <fmt/format.h>

#include "ads/BannerView.h"
#include "ads/InterstitialAd.h"
#include "ads/MobileAds.h"
#include "ads/RewardBasedVideoAd.h"
#include "app/Engine.h"
#include "log/Log.h"
#include "scene/SceneObject.h"

// The banner and interstitial are held by unique_ptr and cannot be copied, so the settings are
// listed by hand. A new setting has to be added to this list or copies lose it. rewardedId stays
// empty until InitializeRewardBasedVideo fills it.
AdsManager::AdsManager(const AdsManager& o)
    : Component(o),
      androidBannerId(o.androidBannerId),
      androidInterstitialId(o.androidInterstitialId),
      androidRewardedId(o.androidRewardedId),
      IOSBannerId(o.IOSBannerId),
      IOSInterstitialId(o.IOSInterstitialId),
      IOSRewardedId(o.IOSRewardedId),
      appId(o.appId) {}

AdsManager::~AdsManager() = default;

void AdsManager::awake() {
    // The test for this very object lets a manager that is already registered pass. A second
    // manager returns before the assignment below, so instance keeps pointing at the first.
    if (AdsManager* other = instance.get(); other && other != this) {
        setEnabled(false);
        Engine::get().destroy(object());
        return;
    }
    instance = this;
    object().setKeepOnSceneChange(true);
}

// The order matters: the interface is initialised before any advert is created, and
// rewardBasedVideo has to be set before InitializeRewardBasedVideo, which dereferences it without
// a check.
void AdsManager::start() {
    MobileAds::initialize(appId);
    InitializeBannerAd();
    InitializeInterstitialAd();
    rewardBasedVideo = &RewardBasedVideoAd::instance();
    InitializeRewardBasedVideo();
}

void AdsManager::InitializeBannerAd() {
    // RequestBanner uses bannerView directly, so the view has to exist before that call.
    bannerView = std::make_unique<BannerView>(androidBannerId, AdSize::standard(), AdPosition::Bottom);
    RequestBanner();
    // The handlers capture a Ref instead of the raw pointer and test it on every event, so an
    // event that finds no manager is dropped.
    Ref<AdsManager> self = this;
    bannerView->onAdLoaded += [self] { if (self) self->HandleOnAdLoaded(); };
    bannerView->onAdFailedToLoad += [self](const AdFailedToLoadEventArgs& e) { if (self) self->HandleOnAdFailedToLoad(e.message); };
    bannerView->onAdOpening += [self] { if (self) self->HandleOnAdOpened(); };
    bannerView->onAdClosed += [self] { if (self) self->HandleOnAdClosed(); };
    bannerView->onAdLeavingApplication += [self] { if (self) self->HandleOnAdLeavingApplication(); };
}

void AdsManager::InitializeInterstitialAd() {
    interstitial = std::make_unique<InterstitialAd>(androidInterstitialId);
    RequestInterstitial();
    Ref<AdsManager> self = this;
    interstitial->onAdLoaded += [self] { if (self) self->HandleOnAdLoaded(); };
    interstitial->onAdFailedToLoad += [self](const AdFailedToLoadEventArgs& e) { if (self) self->HandleOnAdFailedToLoad(e.message); };
    interstitial->onAdOpening += [self] { if (self) self->HandleOnAdOpened(); };
    interstitial->onAdClosed += [self] { if (self) self->HandleOnAdClosed(); };
    interstitial->onAdLeavingApplication += [self] { if (self) self->HandleOnAdLeavingApplication(); };
}

void AdsManager::InitializeRewardBasedVideo() {
    // RequestRewardedVideo passes rewardedId to loadAd, so the unit has to be chosen before the
    // request below.
    rewardedId = androidRewardedId;
    RequestRewardedVideo();
    Ref<AdsManager> self = this;
    // This object is the interface's shared instance and is not owned here, so it can outlive the
    // manager; the test of self in each handler covers that case.
    RewardBasedVideoAd& v = *rewardBasedVideo;
    v.onAdLoaded += [self] { if (self) self->HandleRewardBasedVideoLoaded(); };
    v.onAdFailedToLoad += [self](const AdFailedToLoadEventArgs& e) { if (self) self->HandleRewardBasedVideoFailedToLoad(e.message); };
    v.onAdOpening += [self] { if (self) self->HandleRewardBasedVideoOpened(); };
    v.onAdStarted += [self] { if (self) self->HandleRewardBasedVideoStarted(); };
    v.onAdRewarded += [self](const Reward& r) { if (self) self->HandleRewardBasedVideoRewarded(r.amount, r.type); };
    v.onAdClosed += [self] { if (self) self->HandleRewardBasedVideoClosed(); };
    v.onAdLeavingApplication += [self] { if (self) self->HandleRewardBasedVideoLeftApplication(); };
}

void AdsManager::update() {
    // The run under a full-screen advert stays paused. When the advert goes, the pause is
    // handed back only where nothing else took it meanwhile: the same scene, a hero still alive.
    if (MobileAds::fullScreenShowing()) {
        // The old state is recorded once per advert. Recording it again on a later frame would
        // read back the Pause = true set below, and the pause would then never be released.
        if (!holdingPause_) {
            holdingPause_ = true;
            pauseBefore_ = PauseMenuState::Pause;
            sceneBefore_ = Engine::get().scene().name();
        }
        // Set again on every update while the advert shows, so the run stays paused even if
        // something else clears Pause meanwhile.
        PauseMenuState::Pause = true;
    } else if (holdingPause_) {
        holdingPause_ = false;
        // With Pause false before the advert, the hero alive and the scene unchanged, Pause
        // returns to false. If the player had already paused, pauseBefore_ is true and Pause stays
        // true after the advert.
        if (!pauseBefore_ && !ControllerState::die && Engine::get().scene().name() == sceneBefore_)
            PauseMenuState::Pause = false;
    }
}

// Does nothing when no interstitial is loaded, so a caller can ask at any moment without checking
// first.
void AdsManager::ShowInterAd() {
    if (IsInterstitialLoaded()) {
        ShowInterstitialAd();
        RequestInterstitial();
    }
}

void AdsManager::ShowRewardedVideo() {
    if (IsRewardedVideoLoaded()) {
        RewardedVideoShow();
        RequestRewardedVideo();
    }
}

void AdsManager::ShowBannerAd() {
    if (bannerView) bannerView->show();
}

void AdsManager::HideBannerAd() {
    if (bannerView) bannerView->hide();
}

void AdsManager::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

// The pointer test covers calls made before start has created the advert; the answer is then
// false.
bool AdsManager::IsInterstitialLoaded() { return interstitial && interstitial->isLoaded(); }

bool AdsManager::IsRewardedVideoLoaded() { return rewardBasedVideo && rewardBasedVideo->isLoaded(); }

// The interstitial must exist, as there is no check here; ShowInterAd makes sure of it through
// IsInterstitialLoaded.
void AdsManager::ShowInterstitialAd() {
    interstitial->show();
    // Held from the moment it shows, whichever component runs first in this frame.
    update();
}

// Needs rewardBasedVideo to be set, which ShowRewardedVideo checks beforehand. The direct update
// call takes the pause at once, as for the interstitial.
void AdsManager::RewardedVideoShow() {
    rewardBasedVideo->show();
    update();
}

void AdsManager::RequestBanner() {
    const AdRequest request = AdRequest::empty();
    bannerView->loadAd(request);
}

void AdsManager::RequestInterstitial() {
    const AdRequest request = AdRequest::empty();
    interstitial->loadAd(request);
}

void AdsManager::RequestRewardedVideo() {
    const AdRequest request = AdRequest::empty();
    rewardBasedVideo->loadAd(request, rewardedId);
}

// The banner and the interstitial share the HandleOnAd handlers, so these log lines do not tell
// which of the two sent the event.
void AdsManager::HandleOnAdLoaded() { Log::line("HandleAdLoaded event received"); }

void AdsManager::HandleOnAdFailedToLoad(const std::string& message) {
    Log::line("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsManager::HandleOnAdOpened() { Log::line("HandleAdOpened event received"); }

void AdsManager::HandleOnAdClosed() {
    Log::line("HandleAdClosed event received");
    RequestInterstitial();
}

void AdsManager::HandleOnAdLeavingApplication() { Log::line("HandleAdLeavingApplication event received"); }

void AdsManager::HandleRewardBasedVideoLoaded() { Log::line("HandleRewardBasedVideoLoaded event received"); }

void AdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log::line("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdsManager::HandleRewardBasedVideoOpened() { Log::line("HandleRewardBasedVideoOpened event received"); }

void AdsManager::HandleRewardBasedVideoStarted() { Log::line("HandleRewardBasedVideoStarted event received"); }

void AdsManager::HandleRewardBasedVideoClosed() {
    Log::line("HandleRewardBasedVideoClosed event received");
    // A new video is requested after each one closes, so that IsRewardedVideoLoaded can become
    // true again.
    RequestRewardedVideo();
}

void AdsManager::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    Log::line(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}", amount, type));
}

void AdsManager::HandleRewardBasedVideoLeftApplication() {
    Log::line("HandleRewardBasedVideoLeftApplication event received");
}

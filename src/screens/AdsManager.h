#pragma once
#include <memory>
#include <string>

#include "ads/BannerView.h"
#include "ads/InterstitialAd.h"
#include "ads/RewardBasedVideoAd.h"
#include "core/RunState.h"
#include "scene/Component.h"

// The advert manager: one component, kept across scene changes, that starts the advertising
// interface at scene start, keeps a banner, an interstitial and the rewarded video loaded and
// logs every event. Others reach it through AdsManagerState::instance and ask for an
// interstitial with ShowInterAd. Nothing is granted for a watched rewarded video.
//
// The first manager stays for the whole process: a manager created while another lives (the
// menu scene loaded again) removes its own object at once, so adverts, handlers and log lines
// are never doubled and an advert on the screen is never torn down by a scene change.
//
// While a full-screen advert covers the screen the run underneath is held paused (Pause).
class AdsManager : public Component, public AdsManagerState {
public:
    std::unique_ptr<BannerView> bannerView;          // the banner
    std::unique_ptr<InterstitialAd> interstitial;    // the interstitial
    RewardBasedVideoAd* rewardBasedVideo = nullptr;  // the interface's single rewarded video
    std::string androidBannerId;                     // banner unit
    std::string androidInterstitialId;               // interstitial unit
    std::string androidRewardedId;                   // rewarded-video unit
    std::string IOSBannerId;                         // the same three units for iOS (unused here)
    std::string IOSInterstitialId;
    std::string IOSRewardedId;
    std::string appId;                               // the application given to the interface
    std::string rewardedId;                          // the rewarded unit in use (from androidRewardedId)

    AdsManager() = default;
    AdsManager(const AdsManager& other);  // settings only: a copy makes adverts of its own
    ~AdsManager() override;

    void awake() override;
    void start() override;
    void update() override;

    // Public operations.
    void ShowInterAd();
    void ShowRewardedVideo();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();

    bool IsInterstitialLoaded();
    bool IsRewardedVideoLoaded();
    void ShowInterstitialAd();
    void RewardedVideoShow();
    void RequestBanner();
    void RequestInterstitial();
    void RequestRewardedVideo();

    // Event handlers, each one log line (the closed ones also ask for the next advert).
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoLeftApplication();

private:
    void InitializeBannerAd();
    void InitializeInterstitialAd();
    void InitializeRewardBasedVideo();

    bool holdingPause_ = false;  // Pause is set because an advert covers the screen
    bool pauseBefore_ = false;   // what Pause was when the advert came up
    std::string sceneBefore_;    // the scene under the advert when it came up
};

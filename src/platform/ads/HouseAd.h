#pragma once
#include <optional>
#include <string>

#include "ads/AdTypes.h"

enum class AdKind { Banner, Interstitial, Rewarded };

// What every advert of the house network shares: its unit, its load state and the five events
// of an advert's life. BannerView, InterstitialAd and RewardBasedVideoAd build on it.
class HouseAd {
public:
    AdEvent<> onAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

    HouseAd(AdKind kind, std::string unitId);
    virtual ~HouseAd();
    HouseAd(const HouseAd&) = delete;
    HouseAd& operator=(const HouseAd&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    // An interstitial the network holds back (HouseAdNetwork's pacing) answers false, as one
    // that has not come yet.
    bool isLoaded() const;
    bool isLoading() const { return loadLeft_.has_value(); }
    // Loads asked for since this advert was made (tests read it).
    int loadRequests() const { return loadRequests_; }

protected:
    // Starts a load; it ends, loaded or failed, a short time later on the main loop. A load
    // asked for while one is under way replaces it.
    void requestLoad();
    void setUnit(std::string unitId) { unitId_ = std::move(unitId); }
    // Uses up the loaded advert (it is being shown).
    void consume() { loaded_ = false; }
    // Nothing loaded, nothing under way, no load counted.
    void clearLoadState() {
        loaded_ = false;
        loadLeft_.reset();
        loadRequests_ = 0;
    }

private:
    friend class HouseAdNetwork;
    AdKind kind_;
    std::string unitId_;
    bool loaded_ = false;
    std::optional<float> loadLeft_;  // seconds until the load under way ends
    int loadRequests_ = 0;
};

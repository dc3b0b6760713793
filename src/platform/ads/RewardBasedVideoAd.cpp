/*
 * Keeps one rewarded video for the whole program and takes it from load request to the network's
 * cover.
 */
#include "ads/RewardBasedVideoAd.h"

#include "ads/HouseAdNetwork.h"

RewardBasedVideoAd::RewardBasedVideoAd() : HouseAd(AdKind::Rewarded, "") {}

RewardBasedVideoAd& RewardBasedVideoAd::instance() {
    static RewardBasedVideoAd video;
    return video;
}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& unitId) {
    // The constructor leaves the unit empty, so it has to be set before the request goes out.
    setUnit(unitId);
    requestLoad();
}

void RewardBasedVideoAd::show() {
    if (!isLoaded() || HouseAdNetwork::get().covering()) return;
    consume();
    HouseAdNetwork::get().cover(*this);
}

void RewardBasedVideoAd::reset() {
    // Handlers go first, so nothing the later steps might raise can reach them.
    onAdLoaded.clear();
    onAdFailedToLoad.clear();
    onAdOpening.clear();
    onAdClosed.clear();
    onAdLeavingApplication.clear();
    onAdStarted.clear();
    onAdRewarded.clear();
    HouseAdNetwork::get().forget(*this);
    clearLoadState();
}

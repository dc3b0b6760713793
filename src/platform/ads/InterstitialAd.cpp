/*
 * Ties a full-screen advert's load state in HouseAd to the network's cover.
 */
#include "ads/InterstitialAd.h"

#include "ads/HouseAdNetwork.h"

InterstitialAd::InterstitialAd(std::string unitId) : HouseAd(AdKind::Interstitial, std::move(unitId)) {}

InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::loadAd(const AdRequest&) { requestLoad(); }

void InterstitialAd::show() {
    if (!isLoaded() || HouseAdNetwork::get().covering()) return;
    // The load is spent before the screen is covered, so another showing needs another load.
    consume();
    HouseAdNetwork::get().cover(*this);
}

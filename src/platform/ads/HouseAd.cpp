/*
 * Keeps each advert on the house network's list from construction to destruction; a requested load
 * only starts a countdown, which the network's tick ends.
 */
#include "ads/HouseAd.h"

#include "ads/HouseAdNetwork.h"

HouseAd::HouseAd(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {
    HouseAdNetwork::get().attach(*this);
}

HouseAd::~HouseAd() { HouseAdNetwork::get().detach(*this); }

bool HouseAd::isLoaded() const {
    return loaded_ && (kind_ != AdKind::Interstitial || HouseAdNetwork::get().offersInterstitial());
}

void HouseAd::requestLoad() {
    ++loadRequests_;
    loadLeft_ = HouseAdNetwork::get().loadSeconds();
    HouseAdNetwork::get().ensureView();
}

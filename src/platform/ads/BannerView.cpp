/*
 * Keeps a banner's own flags, while loading and leaving the screen go through the shared network;
 * once destroyed, it starts no further load.
 */
#include "ads/BannerView.h"

#include "ads/HouseAdNetwork.h"

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : HouseAd(AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::loadAd(const AdRequest&) {
    if (!destroyed_) requestLoad();
}

void BannerView::show() { hidden_ = false; }

void BannerView::hide() { hidden_ = true; }

void BannerView::destroy() {
    destroyed_ = true;
    HouseAdNetwork::get().forget(*this);
}

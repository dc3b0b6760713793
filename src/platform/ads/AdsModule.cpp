/*
 * Registers the advert view and its two tap operations under names data can use.
 */
#include "ads/HouseAdView.h"
#include "app/PlatformModules.h"
#include "scene/TypeRegistry.h"

void registerAdsTypes() {
    TypeRegistry::instance()
        .add<HouseAdView>("HouseAdView")
        .op("CloseCard", &HouseAdView::CloseCard)
        .op("TapBanner", &HouseAdView::TapBanner);
}

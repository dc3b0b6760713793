/*
 * Forwards interstitial requests and death notices to their advert handlers.
 */
#include "core/Adverts.h"

#include "ads/HouseAdNetwork.h"
#include "core/RunState.h"
#include "scene/Component.h"
#include "scene/TypeRegistry.h"

void showInterstitialAdvert() {
    // Also null if the instance is no Component.
    auto* ads = dynamic_cast<Component*>(AdsManagerState::instance.untyped().get());
    if (ads) ads->type().call(*ads, "ShowInterAd");
}

void noteDeathForAdverts() { HouseAdNetwork::get().noteDeath(); }

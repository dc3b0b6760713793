/*
 * Passes the request on to the live manager's ShowInterAd, which shows an interstitial only if one
 * is already loaded.
 */
#include "screens/Adverts.h"

#include "core/RunState.h"
#include "screens/AdsManager.h"

void showInterstitialAdvert() {
    if (AdsManager* ads = AdsManagerState::instance.get()) ads->ShowInterAd();
}

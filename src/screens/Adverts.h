#pragma once

// Asks the advert manager of the moment (AdsManager::instance) for an interstitial advert,
// through its operation "ShowInterAd". Without a live advert manager it does nothing.
void showInterstitialAdvert();

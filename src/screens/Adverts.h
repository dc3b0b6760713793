#pragma once

// Asks the advert manager of the moment (AdsManager::instance) for an interstitial advert.
// Without a live advert manager it does nothing.
void showInterstitialAdvert();

#pragma once

// Asks the advert manager of the moment (AdsManagerState::instance) for an interstitial advert
// through its operation "ShowInterAd", by name: the manager belongs to the screens, and the run
// and the menus ask it the same way without its class. No live manager: nothing happens.
void showInterstitialAdvert();

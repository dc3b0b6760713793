#pragma once

// Asks the advert manager of the moment (AdsManagerState::instance) for an interstitial advert
// through its operation "ShowInterAd", by name: the manager belongs to the screens, and the run
// and the menus ask it the same way without its class. No live manager: nothing happens.
void showInterstitialAdvert();
// Tells the advert network that a run of this session was lost (it paces its interstitials by
// the session's deaths). Said once a death, after its advert was asked for.
void noteDeathForAdverts();

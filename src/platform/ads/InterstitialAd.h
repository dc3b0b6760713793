#pragma once
#include <string>

#include "ads/HouseAd.h"

// A full-screen advert for one unit: loaded, then shown once; it covers the screen and takes
// every touch until the player closes it (opening on show, closed on close).
class InterstitialAd : public HouseAd {
public:
    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd() override;

    void loadAd(const AdRequest& request);
    // Shows the loaded advert; without one, or while another advert covers the screen, nothing
    // happens.
    void show();
};

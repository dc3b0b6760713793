#pragma once
#include <string>

// The advertising interface's entry point.
class MobileAds {
public:
    // Starts the network for an application; every load asked for before fails.
    static void initialize(const std::string& appId);
    // A full-screen advert (interstitial, rewarded video or an opened banner) is on the screen
    // and takes every touch.
    static bool fullScreenShowing();
};

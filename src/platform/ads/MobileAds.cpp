/*
 * Forwards start-up and the full-screen query to the HouseAdNetwork singleton, keeping no state.
 */
#include "ads/MobileAds.h"

#include "ads/HouseAdNetwork.h"

void MobileAds::initialize(const std::string& appId) { HouseAdNetwork::get().initialize(appId); }

bool MobileAds::fullScreenShowing() { return HouseAdNetwork::get().covering(); }

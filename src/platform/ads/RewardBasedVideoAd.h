#pragma once
#include <string>

#include "ads/HouseAd.h"

// The network's single rewarded video. Shown, it covers the screen and counts down; when the
// count reaches zero it raises the reward, and the player closes it (an early close forfeits
// the reward).
class RewardBasedVideoAd : public HouseAd {
public:
    AdEvent<> onAdStarted;
    AdEvent<Reward> onAdRewarded;

    static RewardBasedVideoAd& instance();

    void loadAd(const AdRequest& request, const std::string& unitId);
    void show();

    // Back to program start: no handlers, nothing loaded (tests).
    void reset();

private:
    RewardBasedVideoAd();
};

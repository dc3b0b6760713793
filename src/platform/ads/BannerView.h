#pragma once
#include <string>

#include "ads/HouseAd.h"

// A banner for one unit, of a size, at an edge of the screen. It is on the screen once it is
// loaded and shown (show before or after the load; hide takes it off again), so a scene decides
// where a strip over its controls is welcome. A tap opens its card over the screen (opening);
// closing the card raises closed.
class BannerView : public HouseAd {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView() override;

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    // Takes the banner off the screen for good; no event comes from it afterwards.
    void destroy();

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool hidden() const { return hidden_; }
    bool destroyed() const { return destroyed_; }
    // Loaded, shown, not destroyed.
    bool visible() const { return isLoaded() && !hidden_ && !destroyed_; }

private:
    AdSize size_;
    AdPosition position_;
    bool hidden_ = true;
    bool destroyed_ = false;
};

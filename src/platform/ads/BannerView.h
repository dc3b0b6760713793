#pragma once
#include <string>

#include "ads/HouseAd.h"

// A banner for one unit, of a size, at an edge of the screen. Once loaded it shows unless it
// was hidden (hide and show switch it while it lives). A tap opens its card over the screen
// (opening); closing the card raises closed.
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
    // Loaded, not hidden, not destroyed.
    bool visible() const { return isLoaded() && !hidden_ && !destroyed_; }

private:
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool destroyed_ = false;
};

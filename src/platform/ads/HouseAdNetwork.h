#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "scene/Math.h"
#include "scene/Ref.h"

class HouseAd;
class SceneObject;

// The game's own advert network: it serves cards from content/ads/ads.json (the game's own
// pictures and words about its shop and its daily gift) and nothing else. Nothing is fetched,
// nothing is tracked, no identifier leaves the machine.
//
// Loads end a short time (`loadSeconds`) after they are asked for, counted in frame time on the
// main loop, so every event is raised on the main loop. A unit that ads.json does not list, or
// lists for another kind of advert, fails its load with a message. A full-screen advert is
// drawn by a view object that survives scene changes: a canvas above every other, whose backdrop
// takes every touch until the player closes the card.
//
// Interstitials are paced as players accept them: the network has none to offer until the
// session's first deaths are behind it (the game tells it of each death), nor within a pause
// after the one it showed last. A held interstitial answers "not loaded", as one that has not
// come yet; it is offered again at the next ask once the hold is over. Banners and rewarded
// videos are never held.
class HouseAdNetwork {
public:
    struct Card {
        std::string title;
        std::string text;
        std::string picture;  // texture under content/, may be empty
        Vec4 color{0.2f, 0.1f, 0.05f, 1.0f};
    };

    static HouseAdNetwork& get();

    // Reads content/ads/ads.json and remembers the application. Loads asked for before this,
    // or for an application ads.json does not name, fail with a message.
    void initialize(const std::string& appId);
    bool initialized() const { return initialized_; }
    float loadSeconds() const { return loadSeconds_; }
    float rewardSeconds() const { return rewardSeconds_; }

    struct Pacing {
        float pauseSeconds = 120.0f;  // none within this long after the last one shown
        int firstDeaths = 2;          // none for the session's first deaths, or before them
    };
    // From ads.json ("interstitialPauseSeconds", "deathsBeforeInterstitials").
    const Pacing& pacing() const { return pacing_; }
    // Pacing that later initialisations keep instead of ads.json's (a test of the adverts' life
    // that shows one after another); reset() lets it go.
    void holdPacing(const Pacing& pacing);
    // A run of this session was lost. The game says so once it has asked for the death's
    // advert, so that the death that completes the first deaths shows none either.
    void noteDeath() { ++deaths_; }
    int deaths() const { return deaths_; }
    // An interstitial may be offered now.
    bool offersInterstitial() const;

    // A full-screen advert is on the screen.
    bool covering() const { return coverAd_ != nullptr; }
    // The card on the screen (full-screen or banner), if any.
    const Card* coverCard() const;
    bool coverIsRewarded() const;
    // Seconds left before the rewarded video pays; 0 once it has.
    float rewardLeft() const { return rewardLeft_; }
    // The banner on the screen and its card, or null.
    const HouseAd* visibleBanner() const;
    const Card* bannerCard() const;

    // The player's taps on the view.
    void closeCover();
    void tapBanner();

    // One frame of the network: loads that are due end, the rewarded countdown runs.
    void tick(float dt);

    // Everything back to program start (tests): not initialised, no view, no cover, a new
    // session.
    void reset();

    // Plumbing for the adverts.
    void attach(HouseAd& ad);
    void detach(HouseAd& ad);
    void forget(HouseAd& ad);  // a destroyed banner or a reset video leaves the screen
    void cover(HouseAd& ad);
    void ensureView();

private:
    HouseAdNetwork() = default;
    void finishLoad(HouseAd& ad);
    // Why this unit cannot be served for this kind of advert, or empty.
    std::string refusal(const HouseAd& ad) const;
    int nextCard(int kind);

    bool initialized_ = false;
    bool appKnown_ = false;
    std::string appId_;
    std::string configError_;
    float loadSeconds_ = 0.4f;
    float rewardSeconds_ = 5.0f;
    Reward reward_;
    Pacing pacing_;
    std::optional<Pacing> heldPacing_;
    // The session: its deaths, and the frame time since the last interstitial was shown (none
    // before the first). Kept through later initialisations (the menu starts its manager anew).
    int deaths_ = 0;
    std::optional<float> sinceInterstitial_;
    std::vector<std::pair<std::string, int>> units_;  // unit id -> AdKind
    std::vector<std::pair<Card, std::vector<int>>> cards_;  // card, kinds it serves
    size_t nextCard_ = 0;

    std::vector<HouseAd*> ads_;
    HouseAd* coverAd_ = nullptr;
    int coverCard_ = -1;    // index into cards_
    float rewardLeft_ = 0;
    bool rewardPaid_ = false;
    int bannerCard_ = -1;
    Ref<SceneObject> view_;
};

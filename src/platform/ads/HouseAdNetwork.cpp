/*
 * Serves adverts from a content file: initialize reads the units, cards and waits, and adverts put
 * themselves on the list through attach. tick counts down their loads and hands each finished one
 * to finishLoad, which asks refusal whether it can be served and raises the matching event. cover
 * and closeCover begin and end the one advert that fills the screen, and tick also pays the reward
 * while a rewarded one is up. Handlers run inside these calls and may call back in, so the state
 * is settled before an event is raised.
 */
#include "ads/HouseAdNetwork.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/BannerView.h"
#include "ads/HouseAd.h"
#include "ads/HouseAdView.h"
#include "ads/RewardBasedVideoAd.h"
#include "app/Engine.h"
#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"

namespace {

const char* kindName(int kind) {
    switch (static_cast<AdKind>(kind)) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

// Tries the AdKind values 0 to 2, so a new kind needs a name in kindName and a higher bound here.
// Callers turn -1 into an error about the file.
int kindFromName(const std::string& name) {
    for (int k = 0; k < 3; ++k)
        if (name == kindName(k)) return k;
    return -1;
}

// Reading ads.json: each fault names the field and what was expected there, as the other
// content files' loaders do.
constexpr double kLongestWait = 60.0;  // seconds a load or a rewarded countdown may take
constexpr double kLongestPause = 3600.0;  // seconds between interstitials at most
constexpr double kMostFirstDeaths = 100.0;

// The exception ends the reading at the first fault and is caught in initialize. A message reads
// like "cards[2].title: expected a text".
[[noreturn]] void fail(const std::string& where, const std::string& expected) {
    throw std::runtime_error(where + ": expected " + expected);
}

// An empty where stands for the root of the file, so "units" is reported as it is and a title
// inside "cards[2]" as "cards[2].title". The key is checked before the lookup because operator[]
// on a const object must not be given a missing one.
const nlohmann::json& member(const nlohmann::json& object, const std::string& where, const char* key) {
    const std::string at = where.empty() ? key : where + "." + key;
    if (!object.is_object()) fail(where.empty() ? "the file" : where, "an object");
    if (!object.contains(key)) throw std::runtime_error(at + ": missing");
    return object[key];
}

std::string text(const nlohmann::json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "a text");
    return v.get<std::string>();
}

float number(const nlohmann::json& v, const std::string& where, double lo, double hi) {
    // The range, both ends included, is checked in double before narrowing, so 1e300 is refused
    // and never converted to float.
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) fail(where, fmt::format("a number from {} to {}", lo, hi));
    return v.get<float>();
}

}  // namespace

HouseAdNetwork& HouseAdNetwork::get() {
    static HouseAdNetwork network;
    return network;
}

// Clears what an earlier call read, so a second call replaces the configuration instead of adding
// to it. A bad file does not throw out of here: its message stays in configError_, and each load
// then fails with it.
void HouseAdNetwork::initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
    appKnown_ = false;
    configError_.clear();
    units_.clear();
    cards_.clear();
    nextCard_ = 0;
    coverCard_ = -1;
    bannerCard_ = -1;
    const auto file = Assets::resolve("ads/ads.json");
    try {
        std::string bytes, why;
        if (ContentFile::read(file, bytes, why) != ContentFile::Read::ok)
            throw std::runtime_error(why.empty() ? "the file is missing" : "cannot read the file (" + why + ")");
        nlohmann::json j;
        if (!ContentFile::parseJson(bytes, j, why)) throw std::runtime_error(why);
        if (!j.is_object()) fail("the file", "an object");
        // Only an absent field gets the default; one that is present but wrong fails the whole
        // file.
        loadSeconds_ = j.contains("loadSeconds") ? number(j["loadSeconds"], "loadSeconds", 0, kLongestWait) : 0.4f;
        rewardSeconds_ = j.contains("rewardSeconds") ? number(j["rewardSeconds"], "rewardSeconds", 0, kLongestWait) : 5.0f;
        pacing_ = Pacing{};
        if (j.contains("interstitialPauseSeconds"))
            pacing_.pauseSeconds = number(j["interstitialPauseSeconds"], "interstitialPauseSeconds", 0, kLongestPause);
        if (j.contains("deathsBeforeInterstitials")) {
            const auto& d = j["deathsBeforeInterstitials"];
            // The type is checked first: 3 passes, 3.5 and 2.0 are refused here, and 101 is
            // refused by the range check below.
            if (!d.is_number_integer()) fail("deathsBeforeInterstitials", fmt::format("a whole number from 0 to {}", kMostFirstDeaths));
            pacing_.firstDeaths = static_cast<int>(number(d, "deathsBeforeInterstitials", 0, kMostFirstDeaths));
        }
        const auto& reward = member(j, "", "reward");
        reward_.type = text(member(reward, "reward", "type"), "reward.type");
        reward_.amount = number(member(reward, "reward", "amount"), "reward.amount", 0, 1e9);
        const auto& apps = member(j, "", "appIds");
        if (!apps.is_array()) fail("appIds", "a list of application identifiers");
        // An application that is not listed is no fault of the file: reading goes on, and refusal
        // reports it when a load ends.
        for (size_t i = 0; i < apps.size(); ++i)
            appKnown_ = appKnown_ || text(apps[i], fmt::format("appIds[{}]", i)) == appId;
        const auto& units = member(j, "", "units");
        if (!units.is_object()) fail("units", "an object of unit identifiers and their kinds");
        for (const auto& [unit, kind] : units.items()) {
            const std::string where = "units." + ContentFile::excerpt(unit);
            const int k = kindFromName(text(kind, where));
            if (k < 0) fail(where, "banner, interstitial or rewarded");
            units_.emplace_back(unit, k);
        }
        const auto& cards = member(j, "", "cards");
        if (!cards.is_array()) fail("cards", "a list of cards");
        for (size_t i = 0; i < cards.size(); ++i) {
            const auto& c = cards[i];
            const std::string where = fmt::format("cards[{}]", i);
            Card card;
            card.title = text(member(c, where, "title"), where + ".title");
            card.text = c.contains("text") ? text(c["text"], where + ".text") : std::string();
            card.picture = c.contains("picture") ? text(c["picture"], where + ".picture") : std::string();
            if (c.contains("color")) {
                const auto& col = c["color"];
                if (!col.is_array() || col.size() != 4) fail(where + ".color", "4 numbers from 0 to 1");
                float rgba[4];
                for (size_t n = 0; n < 4; ++n) rgba[n] = number(col[n], where + ".color", 0, 1);
                card.color = Vec4(rgba[0], rgba[1], rgba[2], rgba[3]);
            }
            const auto& kindList = member(c, where, "kinds");
            // An empty list is accepted, but nextCard then never picks the card.
            if (!kindList.is_array()) fail(where + ".kinds", "a list of kinds");
            std::vector<int> kinds;
            for (size_t n = 0; n < kindList.size(); ++n) {
                const std::string at = fmt::format("{}.kinds[{}]", where, n);
                const int kind = kindFromName(text(kindList[n], at));
                if (kind < 0) fail(at, "banner, interstitial or rewarded");
                kinds.push_back(kind);
            }
            cards_.emplace_back(std::move(card), std::move(kinds));
        }
    } catch (const std::exception& e) {
        // Units and cards are dropped together, so a fault in the third card also discards the two
        // read before it and nothing is served from half a file.
        configError_ = fmt::format("content/ads/ads.json does not load: {}", e.what());
        units_.clear();
        cards_.clear();
        Log::error("House adverts: " + configError_);
    }
    // Placed after the catch so that a held pacing wins whether or not the file could be read.
    if (heldPacing_) pacing_ = *heldPacing_;
}

// Written to both places: pacing_ takes effect now, and heldPacing_ restores it after a later
// initialize, until reset.
void HouseAdNetwork::holdPacing(const Pacing& pacing) {
    heldPacing_ = pacing;
    pacing_ = pacing;
}

// With firstDeaths 3 and a pause of 60, two deaths give false and the third gives true. Once an
// interstitial has been shown, the answer is false until tick has counted 60 seconds. An empty
// sinceInterstitial_ means none has been shown yet, so there is no pause to wait out.
bool HouseAdNetwork::offersInterstitial() const {
    if (deaths_ < pacing_.firstDeaths) return false;
    return !sinceInterstitial_ || *sinceInterstitial_ >= pacing_.pauseSeconds;
}

// Returns the reason a load must fail, or an empty text when it can be served. The order matters:
// a broken file is named before the application and unit checks, which would otherwise blame
// identifiers that were never read.
std::string HouseAdNetwork::refusal(const HouseAd& ad) const {
    if (!initialized_) return "the advert network is not initialised";
    if (!configError_.empty()) return configError_;
    if (!appKnown_) return fmt::format("application '{}' is not known to the house network", appId_);
    const int kind = static_cast<int>(ad.kind());
    const auto it = std::find_if(units_.begin(), units_.end(), [&](const auto& u) { return u.first == ad.unitId(); });
    if (it == units_.end()) return fmt::format("no advert unit '{}'", ad.unitId());
    if (it->second != kind)
        return fmt::format("unit '{}' serves {} adverts, not {} ones", ad.unitId(), kindName(it->second), kindName(kind));
    const bool anyCard = std::any_of(cards_.begin(), cards_.end(), [&](const auto& c) {
        return std::find(c.second.begin(), c.second.end(), kind) != c.second.end();
    });
    if (!anyCard) return fmt::format("no {} card to show", kindName(kind));
    return {};
}

// Takes turns from a position shared by all kinds. With four cards, of which 0 and 2 serve the
// kind, and nextCard_ at 1, it returns 2 and moves to 3; the next call tries 3, wraps and returns
// 0. With no cards the loop never runs, so there is no modulo by zero, and -1 comes back.
int HouseAdNetwork::nextCard(int kind) {
    for (size_t tried = 0; tried < cards_.size(); ++tried) {
        const size_t i = (nextCard_ + tried) % cards_.size();
        const auto& kinds = cards_[i].second;
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
            nextCard_ = i + 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void HouseAdNetwork::attach(HouseAd& ad) { ads_.push_back(&ad); }

// Called from the base destructor, when the derived advert is already gone, so only HouseAd's own
// members may be touched here.
void HouseAdNetwork::detach(HouseAd& ad) {
    forget(ad);
    std::erase(ads_, &ad);
}

// Drops the pending load and the cover without raising an event; the cover pointer would otherwise
// outlive the advert.
void HouseAdNetwork::forget(HouseAd& ad) {
    ad.loadLeft_.reset();
    if (coverAd_ == &ad) {
        coverAd_ = nullptr;
        coverCard_ = -1;
    }
}

// Without an engine it does nothing, and the next load request or cover tries again.
void HouseAdNetwork::ensureView() {
    if (view_) return;
    Engine* engine = Engine::current();
    if (!engine) return;
    SceneObject& obj = engine->createObject("HouseAds");
    obj.setKeepOnSceneChange(true);
    obj.addComponent<HouseAdView>();
    view_ = &obj;
}

void HouseAdNetwork::tick(float dt) {
    if (sinceInterstitial_) *sinceInterstitial_ += dt;
    // Copy: an event handler may make or drop adverts.
    const std::vector<HouseAd*> ads = ads_;
    for (HouseAd* ad : ads) {
        // An earlier handler in this loop may have destroyed this advert, so the pointer is looked
        // up in the live list before it is followed. Adverts made during the loop are first
        // counted on the next tick.
        if (std::find(ads_.begin(), ads_.end(), ad) == ads_.end() || !ad->loadLeft_) continue;
        *ad->loadLeft_ -= dt;
        if (*ad->loadLeft_ <= 0) finishLoad(*ad);
    }
    // The countdown moves only while the rewarded advert covers the screen, so closing it early
    // pays nothing. With 5 seconds and steps of 0.5 it pays on the tenth tick. rewardPaid_ is set
    // before the event, so the reward is paid once per showing.
    if (coverAd_ && coverAd_->kind() == AdKind::Rewarded && !rewardPaid_) {
        rewardLeft_ = std::max(0.0f, rewardLeft_ - dt);
        if (rewardLeft_ <= 0) {
            rewardPaid_ = true;
            RewardBasedVideoAd::instance().onAdRewarded.raise(reward_);
        }
    }
}

void HouseAdNetwork::finishLoad(HouseAd& ad) {
    // Cleared before the events, so a load requested by a handler is not wiped out afterwards.
    ad.loadLeft_.reset();
    const std::string why = refusal(ad);
    if (!why.empty()) {
        ad.onAdFailedToLoad.raise(AdFailedToLoadEventArgs{why});
        return;
    }
    ad.loaded_ = true;
    if (ad.kind() == AdKind::Banner) bannerCard_ = nextCard(static_cast<int>(AdKind::Banner));
    ad.onAdLoaded.raise();
}

void HouseAdNetwork::cover(HouseAd& ad) {
    ensureView();
    coverAd_ = &ad;
    // A banner keeps the card chosen when it loaded, so a tap opens the one already on the strip;
    // other kinds pick theirs on opening.
    coverCard_ = ad.kind() == AdKind::Banner ? bannerCard_ : nextCard(static_cast<int>(ad.kind()));
    rewardLeft_ = rewardSeconds_;
    rewardPaid_ = false;
    // The pause counts from the opening, so the time the interstitial stays on screen is part of
    // it.
    if (ad.kind() == AdKind::Interstitial) sinceInterstitial_ = 0.0f;
    ad.onAdOpening.raise();
    if (ad.kind() == AdKind::Rewarded) RewardBasedVideoAd::instance().onAdStarted.raise();
}

void HouseAdNetwork::closeCover() {
    HouseAd* ad = coverAd_;
    if (!ad) return;
    // Cleared before the event, so a handler may open another advert without having it wiped here,
    // and a repeated close finds nothing to do.
    coverAd_ = nullptr;
    coverCard_ = -1;
    ad->onAdClosed.raise();
}

const HouseAd* HouseAdNetwork::visibleBanner() const {
    // The first visible banner in order of creation wins. The cast is not checked at run time, so
    // anything made with AdKind::Banner has to be a BannerView.
    for (const HouseAd* ad : ads_)
        if (ad->kind() == AdKind::Banner && static_cast<const BannerView*>(ad)->visible()) return ad;
    return nullptr;
}

void HouseAdNetwork::tapBanner() {
    const HouseAd* banner = visibleBanner();
    // A tap while an advert covers the screen is ignored, since it would replace that advert
    // without its closed event.
    if (!banner || covering()) return;
    cover(*const_cast<HouseAd*>(banner));
}

const HouseAdNetwork::Card* HouseAdNetwork::coverCard() const {
    // Gives null for -1 and also for an index beyond the current list of cards.
    return coverCard_ >= 0 && coverCard_ < static_cast<int>(cards_.size()) ? &cards_[coverCard_].first : nullptr;
}

bool HouseAdNetwork::coverIsRewarded() const { return coverAd_ && coverAd_->kind() == AdKind::Rewarded; }

const HouseAdNetwork::Card* HouseAdNetwork::bannerCard() const {
    return bannerCard_ >= 0 && bannerCard_ < static_cast<int>(cards_.size()) ? &cards_[bannerCard_].first : nullptr;
}

// Drops a cover without raising its closed event. The list of adverts is left alone, because each
// one takes itself off when it is destroyed.
void HouseAdNetwork::reset() {
    initialized_ = false;
    appKnown_ = false;
    appId_.clear();
    configError_.clear();
    units_.clear();
    cards_.clear();
    nextCard_ = 0;
    coverAd_ = nullptr;
    coverCard_ = -1;
    bannerCard_ = -1;
    rewardLeft_ = 0;
    rewardPaid_ = false;
    pacing_ = Pacing{};
    heldPacing_.reset();
    deaths_ = 0;
    sinceInterstitial_.reset();
    if (SceneObject* v = view_.get())
        if (Engine* e = Engine::current()) e->destroy(*v);
    view_.reset();
    RewardBasedVideoAd::instance().reset();
}

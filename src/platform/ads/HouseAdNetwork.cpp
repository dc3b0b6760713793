#include "ads/HouseAdNetwork.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "ads/BannerView.h"
#include "ads/HouseAd.h"
#include "ads/HouseAdView.h"
#include "ads/RewardBasedVideoAd.h"
#include "app/Engine.h"
#include "log/Log.h"
#include "scene/Assets.h"

namespace {

const char* kindName(int kind) {
    switch (static_cast<AdKind>(kind)) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
    }
    return "?";
}

int kindFromName(const std::string& name) {
    for (int k = 0; k < 3; ++k)
        if (name == kindName(k)) return k;
    return -1;
}

}  // namespace

HouseAdNetwork& HouseAdNetwork::get() {
    static HouseAdNetwork network;
    return network;
}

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
        std::ifstream in(file);
        if (!in) throw std::runtime_error("the file is missing");
        const nlohmann::json j = nlohmann::json::parse(in);
        loadSeconds_ = j.value("loadSeconds", 0.4f);
        rewardSeconds_ = j.value("rewardSeconds", 5.0f);
        reward_.type = j.at("reward").at("type").get<std::string>();
        reward_.amount = j.at("reward").at("amount").get<double>();
        for (const auto& a : j.at("appIds")) appKnown_ = appKnown_ || a.get<std::string>() == appId;
        for (const auto& [unit, kind] : j.at("units").items()) {
            const int k = kindFromName(kind.get<std::string>());
            if (k < 0) throw std::runtime_error(fmt::format("unit '{}' has an unknown kind '{}'", unit, kind.get<std::string>()));
            units_.emplace_back(unit, k);
        }
        for (const auto& c : j.at("cards")) {
            Card card;
            card.title = c.at("title").get<std::string>();
            card.text = c.value("text", "");
            card.picture = c.value("picture", "");
            if (c.contains("color")) {
                const auto& col = c.at("color");
                card.color = Vec4(col.at(0).get<float>(), col.at(1).get<float>(), col.at(2).get<float>(), col.at(3).get<float>());
            }
            std::vector<int> kinds;
            for (const auto& k : c.at("kinds")) {
                const int kind = kindFromName(k.get<std::string>());
                if (kind < 0) throw std::runtime_error(fmt::format("card '{}' has an unknown kind", card.title));
                kinds.push_back(kind);
            }
            cards_.emplace_back(std::move(card), std::move(kinds));
        }
    } catch (const std::exception& e) {
        configError_ = fmt::format("content/ads/ads.json does not load: {}", e.what());
        units_.clear();
        cards_.clear();
        Log::error("House adverts: " + configError_);
    }
}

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

void HouseAdNetwork::detach(HouseAd& ad) {
    forget(ad);
    std::erase(ads_, &ad);
}

void HouseAdNetwork::forget(HouseAd& ad) {
    ad.loadLeft_.reset();
    if (coverAd_ == &ad) {
        coverAd_ = nullptr;
        coverCard_ = -1;
    }
}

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
    // Copy: an event handler may make or drop adverts.
    const std::vector<HouseAd*> ads = ads_;
    for (HouseAd* ad : ads) {
        if (std::find(ads_.begin(), ads_.end(), ad) == ads_.end() || !ad->loadLeft_) continue;
        *ad->loadLeft_ -= dt;
        if (*ad->loadLeft_ <= 0) finishLoad(*ad);
    }
    if (coverAd_ && coverAd_->kind() == AdKind::Rewarded && !rewardPaid_) {
        rewardLeft_ = std::max(0.0f, rewardLeft_ - dt);
        if (rewardLeft_ <= 0) {
            rewardPaid_ = true;
            RewardBasedVideoAd::instance().onAdRewarded.raise(reward_);
        }
    }
}

void HouseAdNetwork::finishLoad(HouseAd& ad) {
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
    coverCard_ = ad.kind() == AdKind::Banner ? bannerCard_ : nextCard(static_cast<int>(ad.kind()));
    rewardLeft_ = rewardSeconds_;
    rewardPaid_ = false;
    ad.onAdOpening.raise();
    if (ad.kind() == AdKind::Rewarded) RewardBasedVideoAd::instance().onAdStarted.raise();
}

void HouseAdNetwork::closeCover() {
    HouseAd* ad = coverAd_;
    if (!ad) return;
    coverAd_ = nullptr;
    coverCard_ = -1;
    ad->onAdClosed.raise();
}

const HouseAd* HouseAdNetwork::visibleBanner() const {
    for (const HouseAd* ad : ads_)
        if (ad->kind() == AdKind::Banner && static_cast<const BannerView*>(ad)->visible()) return ad;
    return nullptr;
}

void HouseAdNetwork::tapBanner() {
    const HouseAd* banner = visibleBanner();
    if (!banner || covering()) return;
    cover(*const_cast<HouseAd*>(banner));
}

const HouseAdNetwork::Card* HouseAdNetwork::coverCard() const {
    return coverCard_ >= 0 && coverCard_ < static_cast<int>(cards_.size()) ? &cards_[coverCard_].first : nullptr;
}

bool HouseAdNetwork::coverIsRewarded() const { return coverAd_ && coverAd_->kind() == AdKind::Rewarded; }

const HouseAdNetwork::Card* HouseAdNetwork::bannerCard() const {
    return bannerCard_ >= 0 && bannerCard_ < static_cast<int>(cards_.size()) ? &cards_[bannerCard_].first : nullptr;
}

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
    if (SceneObject* v = view_.get())
        if (Engine* e = Engine::current()) e->destroy(*v);
    view_.reset();
    RewardBasedVideoAd::instance().reset();
}

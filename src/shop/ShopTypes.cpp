/*
 * Fills the shared TypeRegistry with the shop's component types, so that their members can be
 * reached by name. For each type, add opens an entry, field ties a string to a data member, op
 * ties a string to something callable, and range puts bounds on the field named just before it.
 * The calls chain, each link adding to the same entry. No component is created here; only names,
 * member pointers, bounds and callables are handed over. CharBuy's entry is completed by a loop
 * over kPowerUps, whose rows supply the names.
 */
#include "shop/ShopTypes.h"

#include "anim/Animation.h"
#include "render/Texture.h"
#include "scene/TypeRegistry.h"
#include "shop/CharBuy.h"
#include "shop/CharRotate.h"
#include "shop/ItemsOn.h"
#include "shop/PriceSign.h"
#include "shop/ShopMessage.h"
#include "scene/SceneObject.h"
#include "ui/Image.h"
#include "ui/Scrollbar.h"
#include "ui/Text.h"

namespace {
// A price is a positive number of coins a purse can hold: a price of 0 or below would give
// the item away or pay the buyer, and one past a billion is a slip of the content.
constexpr double kMostCoins = 1e9;
}  // namespace

// The strings are independent of the C++ identifiers: renaming a member leaves its string valid,
// while changing a string breaks the scene files that use the old one.
void registerShopTypes() {
    auto& r = TypeRegistry::instance();

    // Kept in a variable because the loop after the chain adds three more names for each kPowerUps
    // row. The upgrade lambdas hold their row by reference, so kPowerUps has to outlive the
    // registered operations.
    auto charBuy = r.add<CharBuy>("CharBuy");
    // The members up to metch4 carry price bounds, the later ones none: a price of 0 falls below
    // the lower bound of 1, and 2000000000 lies past kMostCoins.
    charBuy.field("skin1", &CharBuy::skin1).range(1, kMostCoins)
        .field("skin2", &CharBuy::skin2).range(1, kMostCoins)
        .field("skinNew", &CharBuy::skinNew).range(1, kMostCoins)
        .field("cape1", &CharBuy::cape1).range(1, kMostCoins)
        .field("cape2", &CharBuy::cape2).range(1, kMostCoins)
        .field("cape3", &CharBuy::cape3).range(1, kMostCoins)
        .field("cape4", &CharBuy::cape4).range(1, kMostCoins)
        .field("cape5", &CharBuy::cape5).range(1, kMostCoins)
        .field("cape6", &CharBuy::cape6).range(1, kMostCoins)
        .field("cape7", &CharBuy::cape7).range(1, kMostCoins)
        .field("metch1", &CharBuy::metch1).range(1, kMostCoins)
        .field("metch2", &CharBuy::metch2).range(1, kMostCoins)
        .field("metch3", &CharBuy::metch3).range(1, kMostCoins)
        .field("metch4", &CharBuy::metch4).range(1, kMostCoins)
        .field("animat", &CharBuy::animat)
        .field("dooranimat", &CharBuy::dooranimat)
        .field("PlayerMesh", &CharBuy::PlayerMesh)
        .field("PlayerMesh2", &CharBuy::PlayerMesh2)
        .field("StartCostum", &CharBuy::StartCostum)
        .field("RedCostum", &CharBuy::RedCostum)
        .field("GreenCostum", &CharBuy::GreenCostum)
        .field("Shapki", &CharBuy::Shapki)
        .field("Mech", &CharBuy::Mech)
        .field("butLeft", &CharBuy::butLeft)
        .field("butRight", &CharBuy::butRight)
        .field("imButton", &CharBuy::imButton)
        .field("BuyButton", &CharBuy::BuyButton)
        .field("BuyBut", &CharBuy::BuyBut)
        .field("coast", &CharBuy::coast)
        .field("itemName", &CharBuy::itemName)
        .op("Shoped", &CharBuy::Shoped)
        .op("BackedGo", &CharBuy::BackedGo)
        .op("AddLeft", &CharBuy::AddLeft)
        .op("AddRight", &CharBuy::AddRight)
        .op("Buy", &CharBuy::Buy);
    // Each power-up's bar, caption and upgrade button, under the names its row gives.
    for (const PowerUp& p : kPowerUps)
        charBuy.field(std::string(p.barSetting), p.bar)
            .field(std::string(p.captionSetting), p.caption)
            .op(std::string(p.upgrade), [&p](CharBuy& shop) { shop.buyLevel(p); });

    // Data members only: with no op in the chain, no method of this type is offered by name.
    r.add<ItemsOn>("ItemsOn")
        .field("Mesh1", &ItemsOn::Mesh1)
        .field("Mesh2", &ItemsOn::Mesh2)
        .field("mechOn", &ItemsOn::mechOn)
        .field("capOn", &ItemsOn::capOn)
        .field("SCostum", &ItemsOn::SCostum)
        .field("RCostum", &ItemsOn::RCostum)
        .field("GCostum", &ItemsOn::GCostum);

    r.add<CharRotate>("CharRotate").field("Player", &CharRotate::Player);

    r.add<PriceSign>("PriceSign")
        .field("powerUp", &PriceSign::powerUp)
        .field("shop", &PriceSign::shop)
        .field("price", &PriceSign::price)
        .field("centred", &PriceSign::centred)
        .field("sign", &PriceSign::sign)
        .field("coinSprite", &PriceSign::coinSprite)
        .field("ownedSprite", &PriceSign::ownedSprite)
        .field("wornSprite", &PriceSign::wornSprite)
        .field("lockedSprite", &PriceSign::lockedSprite)
        .field("face", &PriceSign::face)
        .field("lip", &PriceSign::lip)
        .field("caption", &PriceSign::caption)
        .field("unlockHint", &PriceSign::unlockHint)
        .field("message", &PriceSign::message)
        .op("Pressed", &PriceSign::Pressed);
    // The bounds belong to seconds alone, not to caption: 0.2 would lie below them and 12 above.
    r.add<ShopMessage>("ShopMessage").field("caption", &ShopMessage::caption).field("seconds", &ShopMessage::seconds).range(0.5, 10);
}

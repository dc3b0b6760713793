/*
 * Ties the names of three components and their members to C++ types and member pointers, in one
 * TypeRegistry. Each add() call opens a type, and the chained field() and op() calls attach to
 * that type. The strings are separate literals that match the member names, so renaming a member
 * in C++ leaves its registered name as it was.
 */
#include "shop/ShopTypes.h"

#include "anim/Animation.h"
#include "render/Texture.h"
#include "scene/TypeRegistry.h"
#include "shop/CharBuy.h"
#include "shop/CharRotate.h"
#include "shop/ItemsOn.h"
#include "ui/Scrollbar.h"
#include "ui/Text.h"

void registerShopTypes() {
    auto& r = TypeRegistry::instance();

    // Prices, scene references, textures and model lists are registered. The position shown, the
    // open flag, the purse, the owned flags and the levels are not, so they begin at their header
    // initialisers. The ops are the public methods that take no arguments, without the start and
    // update overrides.
    r.add<CharBuy>("CharBuy")
        .field("skin1", &CharBuy::skin1)
        .field("skin2", &CharBuy::skin2)
        .field("skinNew", &CharBuy::skinNew)
        .field("cape1", &CharBuy::cape1)
        .field("cape2", &CharBuy::cape2)
        .field("cape3", &CharBuy::cape3)
        .field("cape4", &CharBuy::cape4)
        .field("cape5", &CharBuy::cape5)
        .field("cape6", &CharBuy::cape6)
        .field("cape7", &CharBuy::cape7)
        .field("metch1", &CharBuy::metch1)
        .field("metch2", &CharBuy::metch2)
        .field("metch3", &CharBuy::metch3)
        .field("metch4", &CharBuy::metch4)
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
        .field("magnetP", &CharBuy::magnetP)
        .field("koverP", &CharBuy::koverP)
        .field("botP", &CharBuy::botP)
        .field("dP", &CharBuy::dP)
        .field("tMagnit", &CharBuy::tMagnit)
        .field("tKover", &CharBuy::tKover)
        .field("tBot", &CharBuy::tBot)
        .field("tDouble", &CharBuy::tDouble)
        .field("itemName", &CharBuy::itemName)
        .op("Shoped", &CharBuy::Shoped)
        .op("BackedGo", &CharBuy::BackedGo)
        .op("AddLeft", &CharBuy::AddLeft)
        .op("AddRight", &CharBuy::AddRight)
        .op("Buy", &CharBuy::Buy)
        .op("MagnetUp", &CharBuy::MagnetUp)
        .op("KoverUp", &CharBuy::KoverUp)
        .op("BotUp", &CharBuy::BotUp)
        .op("DoubleUp", &CharBuy::DoubleUp);

    // The three outfit numbers are left out because start() overwrites them from the saved keys.
    r.add<ItemsOn>("ItemsOn")
        .field("Mesh1", &ItemsOn::Mesh1)
        .field("Mesh2", &ItemsOn::Mesh2)
        .field("mechOn", &ItemsOn::mechOn)
        .field("capOn", &ItemsOn::capOn)
        .field("SCostum", &ItemsOn::SCostum)
        .field("RCostum", &ItemsOn::RCostum)
        .field("GCostum", &ItemsOn::GCostum);

    // Only the model is registered; the gesture fields are working state that update() maintains.
    r.add<CharRotate>("CharRotate").field("Player", &CharRotate::Player);
}

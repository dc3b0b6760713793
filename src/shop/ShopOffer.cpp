/*
 * Turns the shop's last-read fields into one state and price. Wardrobe items other than the
 * starting clothing go through sale, which checks the owned flag before the worn one. Upgrades
 * take their price from CharBuy::nextLevelPrice instead.
 */
#include "shop/ShopOffer.h"

#include <array>

#include "core/RunState.h"
#include "shop/CharBuy.h"

namespace {

// The wear values of the costumes, and the items' places (the shop's item table).
constexpr int kCostumeRed = 2, kCostumeBlue = 3, kCostumeSpecial = 4;
constexpr int kFirstCap = 4, kLastCap = 10, kFirstSword = 11, kLastSword = 14, kSpecial = 15;

ShopOffer sale(int owned, int price, bool worn) {
    if (owned != 1) return {ShopOffer::State::ForSale, price};
    return {worn ? ShopOffer::State::Worn : ShopOffer::State::Owned, 0};
}

}  // namespace

ShopOffer ShopOffer::wardrobe(const CharBuy& s) {
    const int item = s.itemNumer;
    if (item == 1) {
        // The starting clothing has no owned flag, so any worn value except 2, 3 or 4, such as 0,
        // counts as wearing it.
        const bool another = s.mm == kCostumeRed || s.mm == kCostumeBlue || s.mm == kCostumeSpecial;
        return {another ? State::Owned : State::Worn, 0};
    }
    if (item == 2) return sale(s.rd, s.skin1, s.mm == kCostumeRed);
    if (item == 3) return sale(s.gr, s.skin2, s.mm == kCostumeBlue);
    if (item >= kFirstCap && item <= kLastCap) {
        // Item 6 gives n = 2, which picks c3 and cape3, and is worn when cm is 3.
        const int n = item - kFirstCap;
        const std::array<int, 7> owned{s.c1, s.c2, s.c3, s.c4, s.c5, s.c6, s.c7};
        const std::array<int, 7> price{s.cape1, s.cape2, s.cape3, s.cape4, s.cape5, s.cape6, s.cape7};
        return sale(owned[static_cast<size_t>(n)], price[static_cast<size_t>(n)], s.cm == n + 1);
    }
    if (item >= kFirstSword && item <= kLastSword) {
        const int n = item - kFirstSword;
        const std::array<int, 4> owned{s.m1, s.m2, s.m3, s.m4};
        const std::array<int, 4> price{s.metch1, s.metch2, s.metch3, s.metch4};
        return sale(owned[static_cast<size_t>(n)], price[static_cast<size_t>(n)], s.mem == n + 1);
    }
    if (item == kSpecial) {
        // Tested before ownership, so even a bought costume shows as locked while unLock is false.
        if (!MainMenuState::unLock) return {State::Locked, 0};
        return sale(s.ald, s.skinNew, s.mm == kCostumeSpecial);
    }
    return {};
}

ShopOffer ShopOffer::upgrade(const CharBuy& s, const PowerUp& p) {
    const int level = s.*p.shopLevel;
    const int price = CharBuy::nextLevelPrice(level);
    if (price > 0) return {State::ForSale, price};
    // With nothing left to buy, level 1 or higher counts as the top.
    return {level >= 1 ? State::Top : State::None, 0};
}

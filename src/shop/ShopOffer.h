#pragma once
#include "core/PowerUps.h"

class CharBuy;

// What the shop offers at a place, as its last frame read the purse and the saved keys: the
// wardrobe's item shown, or a power-up's next level.
struct ShopOffer {
    enum class State {
        None,     // nothing here: the entry position
        ForSale,  // for `price` coins
        Owned,    // in the chest, not worn
        Worn,     // worn (a costume, a cap or a sword)
        Locked,   // the special costume, until every mission is done
        Top,      // an upgrade at its last level
    };
    State state = State::None;
    int price = 0;  // coins, while for sale

    // For sale, and the purse holds less than the price.
    bool unaffordable(int purse) const { return state == State::ForSale && purse < price; }
    // The coins the purse lacks for it (0 when it pays, or when it is not for sale).
    int shortfall(int purse) const { return unaffordable(purse) ? price - purse : 0; }

    static ShopOffer wardrobe(const CharBuy& shop);                     // the item shown
    static ShopOffer upgrade(const CharBuy& shop, const PowerUp& p);   // p's next level
};

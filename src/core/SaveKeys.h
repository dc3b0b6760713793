#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

// A key kept through SPrefs (hashed, bound to the device, value enciphered). `absent` is what
// the game's readers take when there is no readable entry.
template <class T>
struct SaveKey {
    std::string_view name;
    T absent;
};

// A key kept directly in the preference store, under its own name and in the slot of its type.
template <class T>
struct PlainKey {
    std::string_view name;
    T absent;
};

// Every key the game reads or writes. Readers and writers name keys through this catalogue,
// never by literal, so a key's spelling, type and default live in one place. Every saved entry
// depends on these spellings: never rename one.
struct SaveKeys {
    // Purse and collections.
    static constexpr SaveKey<int32_t> acoin{"acoin", 0};      // the purse: coins owned
    static constexpr SaveKey<int32_t> abook{"abook", 0};      // books collected over all runs (target 100)
    static constexpr SaveKey<int32_t> avaza{"avaza", 0};      // vases (target 75)
    static constexpr SaveKey<int32_t> azmey{"azmey", 0};      // snakes (target 30)
    static constexpr SaveKey<int32_t> amedal{"amedal", 0};    // medals (target 500)
    static constexpr SaveKey<int32_t> adudka{"adudka", 0};    // flutes (target 80)

    // Distance.
    static constexpr SaveKey<int32_t> ihs{"ihs", 0};          // best distance, whole metres
    static constexpr SaveKey<int32_t> Dist{"Dist", 2};        // 1 once the distance mission is done; absent = open

    // Upgrade levels, 0 to 5.
    static constexpr SaveKey<int32_t> m_LvL{"m_LvL", 0};      // magnet
    static constexpr SaveKey<int32_t> k_LvL{"k_LvL", 0};      // flying carpet
    static constexpr SaveKey<int32_t> b_LvL{"b_LvL", 0};      // boots
    static constexpr SaveKey<int32_t> d_LvL{"d_LvL", 0};      // double coins
    // Every upgrade level (each has its power-up's row in core/PowerUps.h).
    static constexpr std::array<SaveKey<int32_t>, 4> upgradeLevels{m_LvL, k_LvL, b_LvL, d_LvL};

    // Wardrobe: what is worn.
    static constexpr SaveKey<int32_t> char_{"char", 0};       // costume: 2 red, 3 blue, 4 special, else starting clothing
    static constexpr SaveKey<int32_t> cap{"cap", 0};          // cap 1 to 7, 0 none
    static constexpr SaveKey<int32_t> mech{"mech", 0};        // sword 1 to 4, 0 none

    // Wardrobe: what is owned (1).
    static constexpr SaveKey<int32_t> rd_pp{"rd_pp", 0};      // red clothing
    static constexpr SaveKey<int32_t> gr_pp{"gr_pp", 0};      // blue clothing
    static constexpr SaveKey<int32_t> c1_pp{"c1_pp", 0};
    static constexpr SaveKey<int32_t> c2_pp{"c2_pp", 0};
    static constexpr SaveKey<int32_t> c3_pp{"c3_pp", 0};
    static constexpr SaveKey<int32_t> c4_pp{"c4_pp", 0};
    static constexpr SaveKey<int32_t> c5_pp{"c5_pp", 0};
    static constexpr SaveKey<int32_t> c6_pp{"c6_pp", 0};
    static constexpr SaveKey<int32_t> c7_pp{"c7_pp", 0};
    static constexpr SaveKey<int32_t> m1_pp{"m1_pp", 0};
    static constexpr SaveKey<int32_t> m2_pp{"m2_pp", 0};
    static constexpr SaveKey<int32_t> m3_pp{"m3_pp", 0};
    static constexpr SaveKey<int32_t> m4_pp{"m4_pp", 0};
    static constexpr SaveKey<int32_t> ald_pp{"ald_pp", 0};    // the special costume
    // Cap n and sword n own entry n - 1.
    static constexpr std::array<SaveKey<int32_t>, 7> capOwned{c1_pp, c2_pp, c3_pp, c4_pp, c5_pp, c6_pp, c7_pp};
    static constexpr std::array<SaveKey<int32_t>, 4> swordOwned{m1_pp, m2_pp, m3_pp, m4_pp};

    // Settings.
    static constexpr SaveKey<int32_t> UQuality{"UQuality", 1};  // quality level 0 to 5; absent: level 1
    static constexpr SaveKey<int32_t> mute{"mute", 0};          // 1 while muted
    static constexpr SaveKey<float> volum{"volum", 1.0f};       // master volume 0 to 1; absent: stored as 1 at start
    static constexpr SaveKey<float> swipeSens{"swipeSens", 0.5f};  // swipe sensitivity 0 (low) to 1 (high)
    static constexpr SaveKey<int32_t> rumble{"rumble", 1};          // 0: no rumble on a crash

    // Daily gift, plain entries.
    static constexpr PlainKey<int32_t> DaysCount{"DaysCount", 0};  // index from 0 of the next gift day
    // Long date text of the player's culture; absent means no gift taken yet (the earliest date).
    static constexpr PlainKey<std::string_view> LastGiftDateTime{"LastGiftDateTime", ""};

    static constexpr std::array<std::string_view, 36> allNames{
        acoin.name, abook.name, avaza.name, azmey.name, amedal.name, adudka.name,
        ihs.name, Dist.name,
        m_LvL.name, k_LvL.name, b_LvL.name, d_LvL.name,
        char_.name, cap.name, mech.name,
        rd_pp.name, gr_pp.name, c1_pp.name, c2_pp.name, c3_pp.name, c4_pp.name, c5_pp.name, c6_pp.name,
        c7_pp.name, m1_pp.name, m2_pp.name, m3_pp.name, m4_pp.name, ald_pp.name,
        UQuality.name, mute.name, volum.name, swipeSens.name, rumble.name,
        DaysCount.name, LastGiftDateTime.name,
    };
};

// Two keys with one spelling would share one entry.
consteval bool saveKeysAreDistinct() {
    auto names = SaveKeys::allNames;
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}
static_assert(saveKeysAreDistinct());

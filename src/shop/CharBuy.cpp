/*
 * Runs the shop: it shows the outfit being worn or the item being looked at, sells costumes, caps,
 * swords and power-up levels, and saves each sale. Every frame reads the saved state into members
 * and then draws from them; the buttons change itemNumer and shopping or write to the saved state,
 * and the next frame shows the result. Buying relies on those copies, so prices are weighed
 * against the purse as the shop display last read it. A sale sets all its values before one flush.
 */
#include "shop/CharBuy.h"

#include <array>
#include <string>

#include "anim/Animation.h"
#include "anim/AnimationState.h"
#include "core/SPrefs.h"
#include "lang/Lang.h"
#include "scene/SceneObject.h"
#include "shop/OutfitParts.h"
#include "ui/Scrollbar.h"
#include "ui/Text.h"

namespace {

// The upgrade ladder, the same for the four power-ups, by the level held.
constexpr std::array<float, 6> kBarSize{0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
constexpr std::array<const char*, 6> kCaption{N_("Upgrede 750"),    N_("Upgrede 2 500"),  N_("Upgrede 5 000"),
                                               N_("Upgrede 7 500"),  N_("Upgrede 10 000"), N_("Perfect!")};
// The price of the step up from each level, written a second time as text in kCaption; the two
// must change together. At level 2 the caption reads 5 000 and the price here is 5000.
constexpr std::array<int, 5> kNextPrice{750, 2500, 5000, 7500, 10000};
constexpr int kTopLevel = 5;

// These numbers are what the saved state holds for the costume, so changing one would change what
// existing saves wear. 0, read when nothing is saved, is treated as the starting costume.
constexpr int kCostumeStart = 1, kCostumeRed = 2, kCostumeBlue = 3, kCostumeSpecial = 4;
// Items run 0 for the entry, 1 to 3 for costumes, 4 to 10 for caps, 11 to 14 for swords and 15 for
// the special costume. Moving a bound also means changing the name tables and the owned and price
// lists.
constexpr int kFirstCapItem = 4, kLastCapItem = 10, kFirstSwordItem = 11, kLastSwordItem = 14, kSpecialItem = 15;
constexpr int kSpecialSword = 4;  // the special costume carries sword 4

void setText(const Ref<Text>& label, const std::string& text) { label->text = text; }

}  // namespace

// ---- scene start ----

void CharBuy::start() {
    kostum = SPrefs::HasKey(SaveKeys::char_) ? SPrefs::GetInt(SaveKeys::char_) : 0;
    itemNumer = 0;
    PlayerMesh2->setActive(false);
    animat->state("Open")->speed = 0.35f;
    animat->crossFade("Open");
    dooranimat->state("opendoor")->speed = 0.4f;
    dooranimat->crossFade("opendoor");
}

// ---- the frame ----

void CharBuy::update() {
    // What is worn is read again every frame, in the shop and out of it, so a change made by a
    // button appears without any call to refresh.
    mm = SPrefs::GetInt(SaveKeys::char_);
    cm = SPrefs::GetInt(SaveKeys::cap);
    mem = SPrefs::GetInt(SaveKeys::mech);
    refreshUpgrades();
    if (shopping)
        shopDisplay();
    else
        wornOutfitDisplay();
}

// The order of the steps matters: the labels and Buy use the copies read first, and the item's own
// step comes last because it may hide the buy button that step 2 has just shown.
void CharBuy::shopDisplay() {
    // 1. What is owned, and the purse.
    ald = SPrefs::GetInt(SaveKeys::ald_pp);
    rd = SPrefs::GetInt(SaveKeys::rd_pp);
    gr = SPrefs::GetInt(SaveKeys::gr_pp);
    m1 = SPrefs::GetInt(SaveKeys::m1_pp);
    m2 = SPrefs::GetInt(SaveKeys::m2_pp);
    m3 = SPrefs::GetInt(SaveKeys::m3_pp);
    m4 = SPrefs::GetInt(SaveKeys::m4_pp);
    c1 = SPrefs::GetInt(SaveKeys::c1_pp);
    c2 = SPrefs::GetInt(SaveKeys::c2_pp);
    c3 = SPrefs::GetInt(SaveKeys::c3_pp);
    c4 = SPrefs::GetInt(SaveKeys::c4_pp);
    c5 = SPrefs::GetInt(SaveKeys::c5_pp);
    c6 = SPrefs::GetInt(SaveKeys::c6_pp);
    c7 = SPrefs::GetInt(SaveKeys::c7_pp);
    money = SPrefs::GetInt(SaveKeys::acoin);
    kostum = SPrefs::HasKey(SaveKeys::char_) ? SPrefs::GetInt(SaveKeys::char_) : 0;

    // 2. The buy button stands everywhere but at the entry.
    BuyButton->setActive(itemNumer != 0);
    imButton->setActive(itemNumer != 0);

    // 3. Away from the costumes the model wears the saved costume (this runs before the item's
    // own step, so it comes back one frame after leaving a costume).
    if (!show) {
        // A saved special costume (4) matches neither test and gets StartCostum here, since it is
        // drawn with the other model.
        outfit::dress(*PlayerMesh, kostum == kCostumeRed ? RedCostum : kostum == kCostumeBlue ? GreenCostum : StartCostum);
    }

    // 4. The item.
    const int item = itemNumer;
    if (item == 0) {
        butLeft->setActive(false);
    } else if (item == 1) {
        outfit::setAll(Shapki, false);
        setText(itemName, N_("Starting clothing"));
        setText(BuyBut, N_("Wear"));
        setText(coast, N_("In the chest"));
        butLeft->setActive(false);
        outfit::dress(*PlayerMesh, StartCostum);
        show = true;
        PlayerMesh2->setActive(false);
        PlayerMesh->setActive(true);
        // Tested by exclusion, so that 0, a save with no costume chosen yet, also counts as
        // wearing the starting clothes.
        if (mm != kCostumeRed && mm != kCostumeBlue && mm != kCostumeSpecial) {
            BuyButton->setActive(false);
            setText(coast, N_("Dressed"));
        }
    } else if (item == 2 || item == 3) {
        const bool red = item == 2;
        outfit::setAll(Shapki, false);
        setText(itemName, red ? N_("Red clothing") : N_("Blue clothing"));
        costumeLabels(red ? rd : gr, red ? skin1 : skin2, red ? kCostumeRed : kCostumeBlue);
        // Item 1 hid the left button, so the first item after it has to bring it back.
        if (red) butLeft->setActive(true);
        outfit::dress(*PlayerMesh, red ? RedCostum : GreenCostum);
        show = true;
        PlayerMesh2->setActive(false);
        PlayerMesh->setActive(true);
    } else if (item >= kFirstCapItem && item <= kLastCapItem) {
        static constexpr std::array<const char*, 7> names{N_("Red small cap"), N_("White prince cap"), N_("Colored cap"), N_("Sultan cap"),
                                                          N_("Rastaman cap"),  N_("Sultan guard cap"), N_("Sultan cap Prime")};
        // Caps count from 1: item 4 gives cap 1 and item 10 gives cap 7. The same number is saved
        // as the worn cap, where 0 means none.
        const int n = item - (kFirstCapItem - 1);
        setText(itemName, names[static_cast<size_t>(n - 1)]);
        gearLabels(capOwned(n), capPrice(n), cm == n);
        outfit::showOnly(Shapki, n);
        show = false;
        PlayerMesh2->setActive(false);
        PlayerMesh->setActive(true);
    } else if (item >= kFirstSwordItem && item <= kLastSwordItem) {
        static constexpr std::array<const char*, 4> names{N_("Knife"), N_("Small sword"), N_("Big sword 1"), N_("Big sword 2")};
        const int n = item - (kFirstSwordItem - 1);
        // Takes off the cap left by item 10. Item 15 clears the caps as well, so the swords are
        // covered from both ends.
        if (item == kFirstSwordItem) outfit::setAll(Shapki, false);
        setText(itemName, names[static_cast<size_t>(n - 1)]);
        gearLabels(swordOwned(n), swordPrice(n), mem == n);
        outfit::showOnly(Mech, n);
        // Item 15 hides the right button; stepping back from it lands here, which shows it again.
        if (item == kLastSwordItem) butRight->setActive(true);
        show = false;
        PlayerMesh2->setActive(false);
        PlayerMesh->setActive(true);
    } else if (item == kSpecialItem) {
        if (!MainMenuState::unLock) {
            // Step 2 shows the button in every frame, so the lock must hide it again in every
            // frame too.
            BuyButton->setActive(false);
            setText(coast, N_("Locked"));
        } else {
            costumeLabels(ald, skinNew, kCostumeSpecial);
        }
        setText(itemName, N_("Sultan Borune"));
        // All swords go off first and the costume's own is switched on at the end, so a sword left
        // from item 14 or from the saved outfit does not stay beside it.
        outfit::setAll(Mech, false);
        outfit::setAll(Shapki, false);
        butRight->setActive(false);
        show = false;
        PlayerMesh->setActive(false);
        PlayerMesh2->setActive(true);
        outfit::part(Mech, kSpecialSword).setActive(true);
    }
}

// Writes the labels for an item not worn and returns whether it is owned, so the callers can
// replace them when it is worn. Only the value 1 counts as owned.
bool CharBuy::saleLabels(int owned, int price) {
    if (owned != 1) {
        setText(BuyBut, N_("Buy"));
        setText(coast, std::to_string(price));
        return false;
    }
    setText(BuyBut, N_("Wear"));
    setText(coast, N_("In the chest"));
    return true;
}

void CharBuy::costumeLabels(int owned, int price, int wear) {
    // saleLabels must stay on the left of the test: it has to run for its labels even when the
    // item is not worn.
    if (saleLabels(owned, price) && mm == wear) {
        // A worn costume is taken off only by wearing another.
        BuyButton->setActive(false);
        setText(coast, N_("Dressed"));
    }
}

// Unlike a costume, worn gear keeps its button, because pressing it again takes the gear off.
void CharBuy::gearLabels(int owned, int price, bool worn) {
    if (saleLabels(owned, price) && worn) {
        setText(BuyBut, N_("Remove"));
        setText(coast, N_("Dressed"));
    }
}

void CharBuy::wornOutfitDisplay() {
    // The special costume brings its own sword and no cap. The saved cap and sword are ignored
    // here but not erased, so they show again with another costume.
    if (mm == kCostumeSpecial) {
        PlayerMesh->setActive(false);
        PlayerMesh2->setActive(true);
        outfit::part(Mech, kSpecialSword).setActive(true);
        outfit::setAll(Shapki, false);
        return;
    }
    PlayerMesh2->setActive(false);
    PlayerMesh->setActive(true);
    outfit::dress(*PlayerMesh, mm == kCostumeRed ? RedCostum : mm == kCostumeBlue ? GreenCostum : StartCostum);
    outfit::showOnly(Mech, mem);
    outfit::showOnly(Shapki, cm);
}

// ---- the upgrade panel ----

void CharBuy::refreshUpgrades() {
    for (const PowerUp& p : kPowerUps) refreshUpgrade(p);
}

// The row holds pointers to members, so one body serves every power-up. level is a reference to
// the member that buyLevel later reads, which is why it is set even when the bar is left alone.
void CharBuy::refreshUpgrade(const PowerUp& u) {
    int& level = this->*u.shopLevel;
    if (SPrefs::HasKey(u.levelKey)) {
        level = SPrefs::GetInt(u.levelKey);
    } else {
        level = 0;
        (this->*u.bar)->size = kBarSize[0];
        setText(this->*u.caption, kCaption[0]);
    }
    // A level outside the ladder (an unreadable key reads 0) leaves the bar and caption alone.
    if (level >= 1 && level <= kTopLevel) {
        (this->*u.bar)->size = kBarSize[static_cast<size_t>(level)];
        setText(this->*u.caption, kCaption[static_cast<size_t>(level)]);
    }
}

// Level 1 gives 2500. A 0 means there is no next level to sell, not that it is free, so a caller
// has to test the level itself.
int CharBuy::nextLevelPrice(int level) {
    return level >= 0 && level < kTopLevel ? kNextPrice[static_cast<size_t>(level)] : 0;
}

// With 3000 coins at level 1 the price is 2500, so level 2 and 500 coins are saved. At the top
// level, or with too few coins, nothing is written.
void CharBuy::buyLevel(const PowerUp& u) {
    const int level = this->*u.shopLevel;
    if (level < 0 || level >= kTopLevel) return;
    const int price = nextLevelPrice(level);
    if (money < price) return;
    SPrefs::SetInt(u.levelKey, level + 1);
    SPrefs::SetInt(SaveKeys::acoin, money - price);
    // The level and the coins paid for it go to disk together, in one flush.
    flushPurchase();
}


// ---- buttons ----

void CharBuy::Shoped() { shopping = true; }
void CharBuy::BackedGo() { shopping = false; }
// The steps test no range themselves: shopDisplay hides the left button at items 0 and 1 and the
// right one at 15. An item added at the end has to move that switch as well.
void CharBuy::AddRight() { itemNumer = itemNumer + 1; }
void CharBuy::AddLeft() { itemNumer = itemNumer - 1; }

// Wearing something already owned only sets the saved value; the flush to disk belongs to a sale,
// where coins change hands. The entry, item 0, matches no branch and does nothing.
void CharBuy::Buy() {
    const int item = itemNumer;
    if (item == 1) {
        SPrefs::SetInt(SaveKeys::char_, kCostumeStart);
    } else if (item == 2 || item == 3 || item == kSpecialItem) {
        // These four choices must follow the same order of items, or one costume would be sold at
        // another's price or under another's key.
        const int wear = item == 2 ? kCostumeRed : item == 3 ? kCostumeBlue : kCostumeSpecial;
        const auto& ownedKey = item == 2 ? SaveKeys::rd_pp : item == 3 ? SaveKeys::gr_pp : SaveKeys::ald_pp;
        const int owned = item == 2 ? rd : item == 3 ? gr : ald;
        const int price = item == 2 ? skin1 : item == 3 ? skin2 : skinNew;
        if (owned == 1)
            SPrefs::SetInt(SaveKeys::char_, wear);
        else
            purchase(SaveKeys::char_, wear, ownedKey, price);
    } else if (item >= kFirstCapItem && item <= kLastCapItem) {
        const int n = item - (kFirstCapItem - 1);
        buyGear(SaveKeys::cap, n, cm, SaveKeys::capOwned[static_cast<size_t>(n - 1)], capOwned(n), capPrice(n));
    } else if (item >= kFirstSwordItem && item <= kLastSwordItem) {
        const int n = item - (kFirstSwordItem - 1);
        buyGear(SaveKeys::mech, n, mem, SaveKeys::swordOwned[static_cast<size_t>(n - 1)], swordOwned(n), swordPrice(n));
    }
}

void CharBuy::buyGear(const SaveKey<int32_t>& wearKey, int n, int worn, const SaveKey<int32_t>& ownedKey, int owned,
                      int price) {
    // For owned gear the button is a switch: with cap 3 worn, pressing on cap 3 saves 0 and takes
    // it off, while pressing on cap 5 saves 5.
    if (owned == 1)
        SPrefs::SetInt(wearKey, worn == n ? 0 : n);
    else
        purchase(wearKey, n, ownedKey, price);
}

// A bought item is put on at once. With 1000 coins and a price of 400, the item is saved as worn
// and owned and 600 coins remain.
void CharBuy::purchase(const SaveKey<int32_t>& wearKey, int wear, const SaveKey<int32_t>& ownedKey, int price) {
    // Tested before anything is written, so a refused sale leaves the saved state as it was; a
    // purse equal to the price is enough.
    if (money < price) return;
    SPrefs::SetInt(wearKey, wear);
    SPrefs::SetInt(ownedKey, 1);
    SPrefs::SetInt(SaveKeys::acoin, money - price);
    // The item and the coins paid for it go to disk together, in one flush: a killed process
    // or a power cut loses both or neither.
    flushPurchase();
}

// flushWatch is optional; when set, it is told just before and just after the save, once the
// values of the sale are already set.
void CharBuy::flushPurchase() {
    if (flushWatch) flushWatch(FlushMoment::Before);
    SPrefs::Save();
    if (flushWatch) flushWatch(FlushMoment::After);
}

// n counts from 1 to 7 and is not checked; the callers get it from an item already known to be a
// cap. The list is built from the members as shopDisplay last read them.
int CharBuy::capOwned(int n) const {
    const std::array<int, 7> owned{c1, c2, c3, c4, c5, c6, c7};
    return owned[static_cast<size_t>(n - 1)];
}
int CharBuy::capPrice(int n) const {
    const std::array<int, 7> price{cape1, cape2, cape3, cape4, cape5, cape6, cape7};
    return price[static_cast<size_t>(n - 1)];
}
// Here n runs from 1 to 4, and the order must match SaveKeys::swordOwned, which Buy indexes with
// the same number.
int CharBuy::swordOwned(int n) const {
    const std::array<int, 4> owned{m1, m2, m3, m4};
    return owned[static_cast<size_t>(n - 1)];
}
int CharBuy::swordPrice(int n) const {
    const std::array<int, 4> price{metch1, metch2, metch3, metch4};
    return price[static_cast<size_t>(n - 1)];
}

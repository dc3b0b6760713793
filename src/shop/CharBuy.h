#pragma once
#include <memory>
#include <vector>

#include "core/PowerUps.h"
#include "core/RunState.h"
#include "core/SaveKeys.h"
#include "scene/Component.h"
#include "scene/Ref.h"

class Animation;
class SceneObject;
class Scrollbar;
class Text;
class Texture;

// The wardrobe shop on the menu's shop panel, and its power-up upgrade panel. The player steps
// through sixteen positions: 0 is the entry, 1 to 3 the costumes, 4 to 10 the caps, 11 to 14 the
// swords and 15 the special costume. Every frame it reads the saved keys afresh and sets every
// label and model, whether anything changed or not. While the shop is closed the preview model
// wears the saved outfit. A purchase and an upgrade are flushed to disk at once, so the coins
// spent and the thing bought are saved together or not at all.
class CharBuy : public Component, public CharBuyPowerUps {
public:
    // ---- prices (coins) ----
    int skin1 = 5;                        // red clothing
    int skin2 = 10;                       // blue clothing
    int skinNew = 100;                    // the special costume
    int cape1 = 1;                        // caps 1 to 7
    int cape2 = 2;
    int cape3 = 3;
    int cape4 = 45;
    int cape5 = 25;
    int cape6 = 4;
    int cape7 = 6;
    int metch1 = 15;                      // swords 1 to 4
    int metch2 = 2;
    int metch3 = 25;
    int metch4 = 5;

    // ---- the wardrobe ----
    Ref<Animation> animat;                // plays "Open" when the scene starts
    Ref<Animation> dooranimat;            // plays "opendoor" when the scene starts
    Ref<SceneObject> PlayerMesh;          // the hero model in clothing; its material takes the costume texture
    Ref<SceneObject> PlayerMesh2;         // the special costume's model
    std::shared_ptr<Texture> StartCostum; // costume textures: starting,
    std::shared_ptr<Texture> RedCostum;   // red,
    std::shared_ptr<Texture> GreenCostum; // blue
    std::vector<Ref<SceneObject>> Shapki; // caps 1 to 7 at 0 to 6
    std::vector<Ref<SceneObject>> Mech;   // swords 1 to 4 at 0 to 3
    int itemNumer = 0;                    // position shown, 0 to 15
    Ref<SceneObject> butLeft;             // step buttons
    Ref<SceneObject> butRight;
    bool show = false;                    // the model previews a costume (items 1 to 3)
    int kostum = 0;                       // worn costume ("char") as last read
    Ref<SceneObject> imButton;            // shown and hidden together with the buy button
    Ref<SceneObject> BuyButton;
    bool shopping = false;                // the shop is open
    Ref<Text> BuyBut;                     // caption of the buy button
    Ref<Text> coast;                      // price or state line
    int rd = 0;                           // owned flags as last read (1 owned): red and blue clothing,
    int gr = 0;
    int m1 = 0;                           // swords 1 to 4,
    int m2 = 0;
    int m3 = 0;
    int m4 = 0;
    int c1 = 0;                           // caps 1 to 7,
    int c2 = 0;
    int c3 = 0;
    int c4 = 0;
    int c5 = 0;
    int c6 = 0;
    int c7 = 0;
    int ald = 0;                          // the special costume
    int money = 0;                        // the purse as last read
    int mm = 0;                           // worn costume, cap and sword, read every frame
    int cm = 0;
    int mem = 0;

    // ---- the upgrade panel: CharBuyPowerUps (each power-up's level, bar and caption) ----

    Ref<Text> itemName;                   // the item's name

    // Called just before and just after a purchase or an upgrade is flushed to disk, so a test
    // can stop the process at either moment. Unset in the game.
    enum class FlushMoment { Before, After };
    static inline void (*flushWatch)(FlushMoment) = nullptr;

    void start() override;
    void update() override;

    void Shoped();    // the shop panel opened
    void BackedGo();  // the shop panel left
    void AddRight();
    void AddLeft();
    void Buy();
    // A power-up's upgrade button (the operations MagnetUp, KoverUp, BotUp, DoubleUp): its
    // next level, when the purse pays for it.
    void buyLevel(const PowerUp& p);
    // The price of the level after `level` (0 to 4), or 0 when there is none to buy.
    static int nextLevelPrice(int level);

private:
    void refreshUpgrades();
    void refreshUpgrade(const PowerUp& p);
    // Writes what a purchase stored to disk in one flush.
    static void flushPurchase();

    void shopDisplay();
    void wornOutfitDisplay();
    // "Buy" and the price for an item not owned, "Wear" and "In the chest" for one owned; true
    // when owned.
    bool saleLabels(int owned, int price);
    void costumeLabels(int owned, int price, int wear);
    void gearLabels(int owned, int price, bool worn);

    // Pays `price` for an item not owned yet, when the purse holds it: wear it, own it, pay,
    // then flush.
    void purchase(const SaveKey<int32_t>& wearKey, int wear, const SaveKey<int32_t>& ownedKey, int price);
    // Wears or takes off cap n or sword n, or buys it.
    void buyGear(const SaveKey<int32_t>& wearKey, int n, int worn, const SaveKey<int32_t>& ownedKey, int owned,
                 int price);
    // Owned flag and price of cap n (1 to 7) and sword n (1 to 4).
    int capOwned(int n) const;
    int capPrice(int n) const;
    int swordOwned(int n) const;
    int swordPrice(int n) const;
};

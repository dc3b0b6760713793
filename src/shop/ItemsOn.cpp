#include "shop/ItemsOn.h"

#include "core/SPrefs.h"
#include "scene/SceneObject.h"
#include "shop/OutfitParts.h"

namespace {
constexpr int kCostumeRed = 2, kCostumeBlue = 3, kCostumeSpecial = 4;
constexpr int kSpecialSword = 4;  // the special costume carries sword 4
}  // namespace

void ItemsOn::start() {
    meshnum = SPrefs::GetInt(SaveKeys::char_);
    capnum = SPrefs::GetInt(SaveKeys::cap);
    mechnum = SPrefs::GetInt(SaveKeys::mech);

    if (meshnum == kCostumeSpecial) {
        // The whole-body costume brings its own sword; caps and the other swords stay as the
        // scene has them.
        Mesh1->setActive(false);
        Mesh2->setActive(true);
        outfit::part(mechOn, kSpecialSword).setActive(true);
        return;
    }
    Mesh2->setActive(false);
    Mesh1->setActive(true);
    outfit::dress(*Mesh1, meshnum == kCostumeRed ? RCostum : meshnum == kCostumeBlue ? GCostum : SCostum);
    outfit::showOnly(mechOn, mechnum);
    outfit::showOnly(capOn, capnum);
}

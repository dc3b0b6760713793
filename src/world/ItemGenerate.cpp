/*
 * Hides a block's three obstacle variants as it wakes, then reveals one by a weighted draw.
 */
#include "world/ItemGenerate.h"

#include "world/StreetRandom.h"

void ItemGenerate::awake() {
    ItemCase1->setActive(false);
    ItemCase2->setActive(false);
    ItemCase3->setActive(false);
    // Copied at once, because Generation clears isStart right after making block 1, before
    // blockStart need have run.
    n = GenerationState::isStart;
}

void ItemGenerate::blockStart() {
    if (n) return;
    switch (StreetRandom::stream().range(1, 10)) {
        case 1:
        case 5:
        case 7:
        case 9: ItemCase1->setActive(true); break;
        case 2:
        case 8: ItemCase2->setActive(true); break;
        default: ItemCase3->setActive(true); break;  // 3, 4, 6
    }
}

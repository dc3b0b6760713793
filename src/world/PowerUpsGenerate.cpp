#include "world/PowerUpsGenerate.h"

#include "log/Log.h"
#include "world/StreetRandom.h"

void PowerUpsGenerate::awake() { start = GenerationState::isStart; }

void PowerUpsGenerate::blockStart() {
    const int a = StreetRandom::stream().range(0, 4);
    if (start || a < 2) return;
    if (PowerUps.empty()) {
        // A block that may draw a power-up must offer one; the draw would fall outside the list.
        Log::errorOnce(object().path(), "no power-ups",
                       "PowerUpsGenerate on '" + object().path() + "' has no power-ups to choose from");
        return;
    }
    const int k = StreetRandom::stream().range(0, static_cast<int>(PowerUps.size()));
    PowerUps[static_cast<size_t>(k)]->setActive(true);
}

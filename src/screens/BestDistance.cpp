/*
 * Refreshes the best-distance text and the new-best mark on every update from the current distance
 * and the stored best.
 */
#include "screens/BestDistance.h"

#include <algorithm>
#include <string>

#include "core/RunState.h"
#include "core/SPrefs.h"
#include "scene/SceneObject.h"
#include "ui/Text.h"

void BestDistance::start() { bestBefore = SPrefs::GetInt(SaveKeys::ihs); }

void BestDistance::update() {
    const int dist = static_cast<int>(GenerationState::Distance);
    const int best = std::max(SPrefs::GetInt(SaveKeys::ihs), dist);
    bestText->text = "Best " + std::to_string(best);
    // Compared with the value from the start, because the stored best may rise during the run.
    // With bestBefore 1200, a distance of 1200 hides the mark and 1201 shows it.
    newBest->setActive(dist > bestBefore);
}

/*
 * Keeps one tutorial count in the preference store, clamped on reading and writing: a stored 7
 * reads as 3, hence done.
 */
#include "core/TutorialProgress.h"

#include <algorithm>

#include "prefs/PrefStore.h"

namespace {
constexpr const char* kTutorial = "tutorial";  // prompts met; absent on a first run
}

int TutorialProgress::met() { return std::clamp(PrefStore::getInt(kTutorial, 0), 0, kPrompts); }

void TutorialProgress::setMet(int prompts) {
    PrefStore::setInt(kTutorial, std::clamp(prompts, 0, kPrompts));
    PrefStore::save();
}

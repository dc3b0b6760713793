/*
 * Reads and writes each comfort switch straight through the preference store, caching nothing
 * here.
 */
#include "core/ComfortSettings.h"

#include "prefs/PrefStore.h"

namespace {
constexpr const char* kReduceFlashing = "reduceFlashing";  // 1 on (absent), 0 off
constexpr const char* kResumeCountdown = "resumeCountdown";  // 1 on (absent), 0 off
}

// Any nonzero stored value counts as on: 2 reads as true, only 0 as false.
bool ComfortSettings::reduceFlashing() { return PrefStore::getInt(kReduceFlashing, 1) != 0; }

void ComfortSettings::setReduceFlashing(bool on) { PrefStore::setInt(kReduceFlashing, on ? 1 : 0); }

bool ComfortSettings::resumeCountdown() { return PrefStore::getInt(kResumeCountdown, 1) != 0; }

void ComfortSettings::setResumeCountdown(bool on) { PrefStore::setInt(kResumeCountdown, on ? 1 : 0); }

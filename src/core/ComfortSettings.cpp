#include "core/ComfortSettings.h"

#include "prefs/PrefStore.h"

namespace {
constexpr const char* kReduceFlashing = "reduceFlashing";  // 1 on (absent), 0 off
}

bool ComfortSettings::reduceFlashing() { return PrefStore::getInt(kReduceFlashing, 1) != 0; }

void ComfortSettings::setReduceFlashing(bool on) { PrefStore::setInt(kReduceFlashing, on ? 1 : 0); }

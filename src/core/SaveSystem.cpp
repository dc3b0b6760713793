/*
 * Brings up the saved state in order, settings and device identifier before the store, then
 * compares the stored keys with the hashes of the catalogue's names to spot entries filed under
 * another identifier.
 */
#include "core/SaveSystem.h"

#include "input/KeyBindings.h"

#include "core/SPrefs.h"
#include "core/SaveKeys.h"
#include "log/Log.h"
#include "core/StoreSettings.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

#include <string>
#include <unordered_set>

namespace {

// Tells hashed keys from plain ones by shape, 32 lowercase hex digits: "tutorial", with its 8
// letters, fails on length and so is not counted as unreadable.
bool isStorageKey(std::string_view key) {
    return key.size() == 32 && key.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Entries filed under another device identifier read as absent, which looks like lost progress:
// say so once, so a changed or lost identifier can be told from an empty store.
void reportUnreadableEntries() {
    std::unordered_set<std::string> known;
    for (std::string_view name : SaveKeys::allNames) known.insert(SPrefs::storageKeyOf(name));
    size_t unreadable = 0;
    PrefStore::forEachKey([&](std::string_view key) {
        if (isStorageKey(key) && !known.contains(std::string(key))) ++unreadable;
    });
    if (unreadable > 0)
        Log::line("Preference store " + PrefStore::file().string() + " holds " + std::to_string(unreadable) +
                  " encrypted entries that none of this game's keys can read under this device's identifier "
                  "(they were saved under another one): they are kept, and read as absent");
}

}  // namespace

bool SaveSystem::start(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
                       std::string& error, const std::filesystem::path& machineIdFile) {
    const auto settings = StoreSettings::load(contentDir, error);
    if (!settings) return false;
    SPrefs::configure(*settings);
    DeviceId::init(dataDir, machineIdFile);
    PrefStore::open(dataDir);
    // Needs the settings to hash the names and the open store to list its keys, so it comes after
    // both.
    reportUnreadableEntries();
    KeyBindings::current().load(dataDir / KeyBindings::kFileName);
    return true;
}

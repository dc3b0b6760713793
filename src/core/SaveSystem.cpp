#include "core/SaveSystem.h"

#include "core/SPrefs.h"
#include "core/StoreSettings.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

bool SaveSystem::start(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
                       std::string& error) {
    const auto settings = StoreSettings::load(contentDir, error);
    if (!settings) return false;
    SPrefs::configure(*settings);
    DeviceId::init(dataDir);
    PrefStore::open(dataDir);
    return true;
}

// Any bytes as the store file in the data folder: the whole start-up read of saved progress,
// then a write and a save, as the game does at the first death.
#include "FuzzSupport.h"
#include "core/SaveKeys.h"
#include "core/SaveSystem.h"
#include "prefs/PrefStore.h"

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    emptyScratch();
    const auto dataDir = fuzzScratch() / "data";
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "prefs.sqlite3", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                     static_cast<std::streamsize>(size));
    std::ofstream(dataDir / "device-id") << "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef\n";
    std::string error;
    if (!SaveSystem::start(dataDir, Assets::contentDir(), error, fuzzScratch() / "no-machine-id")) std::abort();
    for (std::string_view name : SaveKeys::allNames) (void)SPrefs::GetInt(name, 0);
    PrefStore::forEachKey([](std::string_view key) { (void)PrefStore::getString(key); });
    SPrefs::SetInt(SaveKeys::acoin, SPrefs::GetInt(SaveKeys::acoin) + 1);
    SPrefs::Save();
    PrefStore::close();
    return 0;
}

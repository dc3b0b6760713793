// Any text as the stored value of a saved entry: every typed read of it.
#include "FuzzSupport.h"
#include "core/SaveKeys.h"
#include "prefs/DeviceId.h"
#include "prefs/PrefStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzSetUp();
    static const bool opened = [] {
        DeviceId::setForTest("fuzz-device");
        PrefStore::open({});
        return true;
    }();
    (void)opened;
    PrefStore::setString(SPrefs::storageKeyOf("acoin"), asText(data, size));
    (void)SPrefs::GetInt("acoin", 7);
    (void)SPrefs::GetFloat("acoin", 7.0f);
    (void)SPrefs::GetString("acoin", "seven");
    (void)SPrefs::HasKey(SaveKeys::acoin);
    return 0;
}

#pragma once
#include <filesystem>
#include <string>

// Brings up the saved state at game start: reads the store settings from CONTENT/settings.json,
// works out the device identifier and opens the preference store in the data folder.
class SaveSystem {
public:
    // False, with a sentence in `error`, when the settings are missing or malformed; nothing
    // is opened then. Damaged or unwritable storage is not an error: the store copes and logs.
    // Entries that no key of the game can read under the device identifier (saved under
    // another one) are kept and named in one log line.
    static bool start(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir,
                      std::string& error, const std::filesystem::path& machineIdFile = "/etc/machine-id");
};

#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// The three fixed settings of the encrypted store, read from content/settings.json. Every saved
// entry depends on them: changing any of them makes all earlier progress unreadable.
//
//   { "secretKey": "<6 Latin letters>", "key": "<16 hex digits>", "iv": "<16 hex digits>" }
struct StoreSettings {
    std::string secretKey;         // joined to every key before hashing
    std::array<uint8_t, 8> key{};  // the DES key
    std::array<uint8_t, 8> iv{};   // the CBC initialisation vector

    // Reads CONTENT/settings.json. A missing or malformed file gives nullopt and a sentence in
    // `error` that names the file and what is wrong.
    static std::optional<StoreSettings> load(const std::filesystem::path& contentDir, std::string& error);
};

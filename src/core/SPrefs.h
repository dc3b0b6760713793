#pragma once
#include "core/SaveKeys.h"
#include "core/StoreSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The encrypted view of the preference store through which almost every saved value goes.
//
// An entry is filed under the lowercase hex MD5 of UTF-8 (key + secretKey + device identifier),
// so it is bound to this device and its key cannot be read off the store; its value is the
// Base64 of DES-CBC (PKCS#7 padding) of the value's text form in UTF-16LE. Every entry is a
// text entry whatever the caller's type. An entry that does not decode, decipher or parse
// reads as the caller's default while HasKey stays true; nothing is reported.
//
// Nothing is cached: every call works the entry out afresh. Setters do not flush; Save does.
class SPrefs {
public:
    SPrefs() = delete;

    // Fixes the three settings; before this every operation throws std::logic_error.
    static void configure(const StoreSettings& settings);

    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static int32_t GetInt(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    static float GetFloat(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the whole preference store, the plain entries of the daily gift included.
    static void DeleteAll();
    static void Save();

    // The longest stored value a read looks at, in Base64 characters. The game's values are
    // short (an integer's is at most 32 characters); a longer one reads as absent, with one log
    // line, before it is deciphered. A text of more than about 380 characters cannot be kept.
    static constexpr size_t kMaxStoredValue = 1024;

    // The catalogue's keys, read with the default their readers use.
    static void SetInt(const SaveKey<int32_t>& key, int32_t value) { SetInt(key.name, value); }
    static int32_t GetInt(const SaveKey<int32_t>& key) { return GetInt(key.name, key.absent); }
    static void SetFloat(const SaveKey<float>& key, float value) { SetFloat(key.name, value); }
    static float GetFloat(const SaveKey<float>& key) { return GetFloat(key.name, key.absent); }
    template <class T>
    static bool HasKey(const SaveKey<T>& key) { return HasKey(key.name); }

    // The storage key an entry of `key` is filed under on this device (32 lowercase hex digits).
    static std::string storageKeyOf(std::string_view key) {
        const StorageKey k = md5(key);
        return {k.begin(), k.end()};
    }

private:
    friend class SPrefsTestAccess;
    using StorageKey = std::array<char, 32>;

    static StorageKey md5(std::string_view key);
    // Text form (UTF-8) to stored value.
    static std::string encrypt(std::string_view text);
    // Stored value back to the text form as UTF-16 code units; false when it does not decode.
    static bool decrypt(std::string_view stored, std::u16string& text);
    // The deciphered text form of the entry under key, or false when absent or unreadable.
    static bool readText(std::string_view key, std::u16string& text);
    static void write(std::string_view key, std::string_view text);
};

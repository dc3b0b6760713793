/*
 * Builds the address of a store search from a host kept in content and passes it to the system's
 * opener. The host goes through strict checks first, so that only a scheme, a host name and a port
 * can stand before the fixed path and query. Each refusal gives its reason in words, which ends up
 * in the log line.
 */
#include "screens/StorePage.h"

#include <cctype>
#include <fstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/UrlOpener.h"
#include "log/Log.h"
#include "scene/Assets.h"
#include "scene/ContentFile.h"

namespace {
constexpr const char* kSearchPath = "/store/search";
constexpr const char* kSearchQuery = "q=vemarest&hl";

constexpr size_t kLongestHostName = 253;
constexpr size_t kLongestLabel = 63;

// A host name by its rules: dot-separated labels of 1 to 63 letters, digits and hyphens, no
// hyphen at either end of a label, 253 characters at most.
bool isHostName(std::string_view name) {
    if (name.empty() || name.size() > kLongestHostName) return false;
    size_t start = 0;
    while (true) {
        // Without another dot, min turns npos into the length, so the last label ends exactly
        // where the loop stops. For "a.b" the labels are 0 to 1 and 2 to 3, and 3 is the length. A
        // trailing dot leaves an empty last label, which is refused.
        const size_t end = std::min(name.find('.', start), name.size());
        const std::string_view label = name.substr(start, end - start);
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' || label.back() == '-') return false;
        // The cast is needed: isalnum is undefined for a negative char.
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
        if (end == name.size()) return true;
        start = end + 1;
    }
}

// A port: 1 to 65535, in digits.
bool isPort(std::string_view port) {
    // Five digits at most keep the sum below at 99999 or less, so the int cannot overflow.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}
}  // namespace

std::optional<std::string> storeSearchUrl(const std::string& host, std::string& why) {
    std::string scheme, rest;
    for (const char* s : {"https://", "http://"}) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (host.rfind(s, 0) == 0) {
            scheme = s;
            rest = host.substr(scheme.size());
            break;
        }
    }
    // Covers both an unknown scheme and a scheme with nothing after it.
    if (rest.empty()) {
        why = "the store host must start with https:// or http:// and name a host";
        return std::nullopt;
    }
    while (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.empty()) {
        why = "the store host names no host";
        return std::nullopt;
    }
    // Without a colon, npos makes the whole rest the name. A path fails the name test, as a slash
    // is no label character; a second colon fails the port test.
    const size_t colon = rest.find(':');
    const std::string_view name = std::string_view(rest).substr(0, colon);
    if (!isHostName(name) || (colon != std::string::npos && !isPort(std::string_view(rest).substr(colon + 1)))) {
        why = "the store host must be a host name (letters, digits, hyphens and dots, 253 characters at most) "
              "with an optional port from 1 to 65535, and no path, query or blank";
        return std::nullopt;
    }
    return scheme + rest + kSearchPath + "?" + kSearchQuery;
}

void openStoreSearchPage() {
    const auto file = Assets::resolve("store.json");
    std::ifstream in(file);
    // With exceptions off, broken JSON gives a discarded value, which is not an object. A file
    // that cannot be read, bad JSON and a storeHost that is not text thus all end in the same
    // message below.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::string host;
    if (doc.is_object() && doc.contains("storeHost") && doc["storeHost"].is_string()) host = doc["storeHost"].get<std::string>();
    if (host.empty()) {
        Log::error("Store page not opened: content/store.json gives no \"storeHost\"");
        return;
    }
    std::string why;
    const auto url = storeSearchUrl(host, why);
    if (!url) {
        Log::error("Store page not opened: content/store.json: \"storeHost\": " + why + " (\"" + ContentFile::excerpt(host) + "\")");
        return;
    }
    if (!UrlOpener::open(*url, why)) Log::line("Store page not opened: " + why);
}

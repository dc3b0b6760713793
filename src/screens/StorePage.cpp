/*
 * Opens the store's search page in stages: the host is read from a content file, checked, joined
 * to a fixed path and query, and passed to the system's opener. A stage that fails logs one line
 * and ends the attempt.
 */
#include "screens/StorePage.h"

#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/UrlOpener.h"
#include "log/Log.h"
#include "scene/Assets.h"

namespace {
constexpr const char* kSearchPath = "/store/search";
constexpr const char* kSearchQuery = "q=vemarest&hl";

// The cast is needed because isalnum is undefined for negative values, which a signed char gives
// for non-ASCII bytes.
bool hostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':'; }
}  // namespace

std::optional<std::string> storeSearchUrl(const std::string& host, std::string& why) {
    std::string scheme, rest;
    for (const char* s : {"https://", "http://"}) {
        // Searching backwards from position 0 can match only at the start, so this is a
        // case-sensitive prefix test.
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
    if (rest.empty() || rest.front() == '.' || rest.front() == '-' || rest.front() == ':') {
        why = "the store host names no host";
        return std::nullopt;
    }
    for (char c : rest) {
        if (!hostChar(c)) {
            why = "the store host may hold only a host name (and a port), no path, query or blank";
            return std::nullopt;
        }
    }
    return scheme + rest + kSearchPath + "?" + kSearchQuery;
}

void openStoreSearchPage() {
    const auto file = Assets::resolve("store.json");
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value, which fails
    // is_object() below and leaves host empty.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::string host;
    if (doc.is_object() && doc.contains("storeHost") && doc["storeHost"].is_string()) host = doc["storeHost"].get<std::string>();
    if (host.empty()) {
        Log::line("Store page not opened: content/store.json gives no \"storeHost\"");
        return;
    }
    std::string why;
    const auto url = storeSearchUrl(host, why);
    if (!url) {
        Log::line("Store page not opened: " + why + " (\"" + host + "\")");
        return;
    }
    if (!UrlOpener::open(*url, why)) Log::line("Store page not opened: " + why);
}

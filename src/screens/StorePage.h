#pragma once
#include <optional>
#include <string>

// The app store's search page for the publisher's name. The store's address (scheme and host,
// e.g. "https://store.example") is content: "storeHost" in content/store.json.
//
// The search page's address on `host`, or nothing (with the reason) when the host is not a
// plain http(s) scheme and host name: it never carries a path, a query or a blank of its own.
std::optional<std::string> storeSearchUrl(const std::string& host, std::string& why);
// Reads the host, builds the address and hands it to the system's opener; a problem is one log
// line and nothing is opened.
void openStoreSearchPage();

#pragma once

// The browser build's persistent storage: the data folder lives in memory and is copied to the
// browser's IndexedDB by persist(). Elsewhere persist() does nothing (files are on disk).
namespace WebStorage {
// Writes the data folder through to IndexedDB, at once or, when a copy is under way, right after
// it; a failure is logged once until a copy succeeds again.
void persist();
}  // namespace WebStorage

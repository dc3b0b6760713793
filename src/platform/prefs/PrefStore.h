#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// The app's preference store: one persistent map per process from text keys to an integer, a
// float or a text, kept in memory and written to DIR/prefs.sqlite3 by save().
//
// Reads and writes touch memory only. save() writes every change since the previous save in one
// SQLite transaction and returns once it is durable; a save with nothing changed does no I/O at
// all (the game saves in some frames over and over with unchanged values). Writing the value an
// entry already holds is not a change.
//
// Each key holds one value of one type; writing another type replaces it. A getter of the wrong
// type reads the default, as an absent key does.
class PrefStore {
public:
    enum class Mode {
        closed,      // before open() and after close(): reads see nothing, writes are dropped
        persistent,  // backed by DIR/prefs.sqlite3
        memoryOnly,  // no file (empty path, or the data folder cannot be written)
        readOnly,    // read from a file that cannot be written: changes stay in memory, save() says false
    };

    // Opens DIR/prefs.sqlite3, creating the folder and the file when absent, and loads every
    // entry. A file that is damaged (not a database, corrupt, a table of another shape) is moved
    // aside under a time-stamped name (never deleted) and the store starts empty. An intact file
    // that cannot be written (read-only, another user's, in a folder that cannot be written) is
    // not damaged: its entries are read and the store is readOnly. A file that cannot be read is
    // left as it is and the store is in memory only, as it is when the data folder cannot be
    // written and holds no store. Each case says so in one log line. An empty path gives a store
    // in memory only, silently. Opening again closes (and saves) the previous store first.
    static void open(const std::filesystem::path& dataDir);
    // Saves and forgets every entry.
    static void close();

    static Mode mode();
    // The file behind the store; empty unless mode() is persistent or readOnly.
    static const std::filesystem::path& file();

    static void setInt(std::string_view key, int32_t value);
    static int32_t getInt(std::string_view key, int32_t defaultValue = 0);
    static void setFloat(std::string_view key, float value);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static void setString(std::string_view key, std::string_view value);
    static std::string getString(std::string_view key, std::string_view defaultValue = {});
    // The text entry under key without copying it, or null when there is none (absent or of
    // another type). Valid until the next write to the store.
    static const std::string* findString(std::string_view key);
    static bool hasKey(std::string_view key);
    // Calls f with every key held, in no particular order.
    static void forEachKey(const std::function<void(std::string_view)>& f);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    // The flush. Returns false when the changes could not be written; they stay pending and the
    // next save tries again (the log says so once per run of failures). A readOnly store always
    // returns false once changed; its changes stay in memory.
    static bool save();

    // A sandbox: from enterSandbox on, reads and writes go on in memory as before but save()
    // writes nothing; leaveSandbox puts every entry back as it stood at enterSandbox, as if
    // nothing had been written meanwhile (a replay plays the run's code, which saves, and must
    // leave the player's progress alone). close() leaves a sandbox first.
    static void enterSandbox();
    static void leaveSandbox();
    static bool sandboxed();
    // Number of transactions committed since open(); lets tests see that an idle save does none.
    static uint64_t commitCount();
};

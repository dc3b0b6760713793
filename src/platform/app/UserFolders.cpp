#include "app/UserFolders.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderName = "bazaar-dash";
// The saved store: a data folder holding it holds the player's progress.
constexpr const char* kStoreFile = "prefs.sqlite3";
// Beside the saves when there is no pictures folder; in the pictures folder, a folder of its own.
constexpr const char* kShotsInData = "screenshots";
constexpr const char* kShotsInPictures = "Bazaar Dash";

// An XDG base folder: the variable when it holds an absolute path (the conventions say to
// ignore a relative one), else the default under the home folder.
fs::path baseFolder(const UserFolders::Env& env, const char* variable, const fs::path& home, const char* underHome) {
    if (const char* v = env(variable); v && *v && fs::path(v).is_absolute()) return fs::path(v);
    return home / underHome;
}

bool holdsSaves(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / kStoreFile, ec);
}
}  // namespace

UserFolders UserFolders::inOne(const fs::path& dir) { return {dir, dir, dir / kShotsInData, false}; }

UserFolders UserFolders::forDesktop(const Env& env, const fs::path& pictures) {
    const char* home = env("HOME");
    if (!home || !*home) {
        // No home folder to put anything under: beside where the game was started, as always.
        std::error_code ec;
        UserFolders f = inOne(fs::current_path(ec) / "bazaar-dash-data");
        if (!pictures.empty()) f.screenshots = pictures / kShotsInPictures;
        return f;
    }
    UserFolders f;
    f.data = baseFolder(env, "XDG_DATA_HOME", home, ".local/share") / kFolderName;
    f.state = baseFolder(env, "XDG_STATE_HOME", home, ".local/state") / kFolderName;
    // Saves made while XDG_DATA_HOME was unset or pointed elsewhere sit in the default folder:
    // they are used where they are rather than starting over with empty progress.
    const fs::path usual = fs::path(home) / ".local/share" / kFolderName;
    if (f.data != usual && !holdsSaves(f.data) && holdsSaves(usual)) {
        f.data = usual;
        f.olderSaves = true;
    }
    f.screenshots = pictures.empty() ? f.data / kShotsInData : pictures / kShotsInPictures;
    return f;
}

UserFolders UserFolders::forDesktop(bool withPictures) {
    return forDesktop([](const char* name) { return std::getenv(name); }, withPictures ? picturesFolder() : fs::path());
}

fs::path UserFolders::picturesFolder() {
    // A fixed command line: nothing from outside reaches the shell.
    FILE* p = ::popen("command -v xdg-user-dir >/dev/null 2>&1 && xdg-user-dir PICTURES 2>/dev/null", "r");
    if (!p) return {};
    std::string out;
    std::array<char, 512> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = ::pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    if (status != 0 || out.empty()) return {};
    const fs::path folder(out);
    std::error_code ec;
    if (!folder.is_absolute() || !fs::is_directory(folder, ec)) return {};
    if (const char* home = std::getenv("HOME"); home && *home && fs::equivalent(folder, home, ec)) return {};
    return folder;
}

/*
 * Checks where the game puts its saves, log and screenshots on a desktop, and where it looks for
 * its content. The folder rules are tested first through an injected variable lookup, then through
 * the real environment, and last by running the game and looking at the files it leaves. Each test
 * that touches the disk works under its own TempDir. ScopedEnv guards the tests that change
 * process-wide variables, so it must be in place before the call that reads them.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "RunGame.h"
#include "app/UserFolders.h"
#include "scene/Assets.h"

namespace fs = std::filesystem;

namespace {
// Sets (or, with nullopt, unsets) environment variables for one scope and puts them back after.
class ScopedEnv {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes.
    explicit ScopedEnv(const std::map<std::string, std::optional<std::string>>& vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // Runs on an early return too, so a failed ASSERT in a test still leaves the environment as it
    // was for the tests after it.
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    // A copy would put the old values back a second time, possibly over a change made in between.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // nullopt means the variable was unset, which is kept apart from set but empty: the first is
    // restored with unsetenv, the second with setenv to "".
    std::map<std::string, std::optional<std::string>> saved_;
};

// A file that can't be opened reads as an empty string, so comparing it with non-empty text also
// fails when the file is gone.
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(UserFolders, DesktopFoldersFollowTheXdgVariables) {
    TempDir t;
    const std::string home = (t.path() / "home").string();
    const fs::path h(home);
    const fs::path pictures = h / "Pictures";
    // Paths in storesMade are relative to the scratch root, so "home/.local/share/bazaar-dash" is
    // the default data folder of the HOME used here. With XDG_DATA_HOME at "new", which holds no
    // store, a store in that default folder wins and olderSaves is true. With a store under "both"
    // as well, the variable's folder wins and olderSaves is false.
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;  // HOME is added to every case
        fs::path pictures;
        std::vector<std::string> storesMade;  // folders (under the scratch root) holding a saved store
        fs::path data, state, screenshots;
        bool olderSaves;
    } cases[] = {
        {"defaults under the home folder", {}, pictures, {},
         h / ".local/share/bazaar-dash", h / ".local/state/bazaar-dash", pictures / "Bazaar Dash", false},
        {"both variables set", {{"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state"}}, pictures, {},
         "/x/data/bazaar-dash", "/x/state/bazaar-dash", pictures / "Bazaar Dash", false},
        {"empty variables count as unset", {{"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}}, pictures, {},
         h / ".local/share/bazaar-dash", h / ".local/state/bazaar-dash", pictures / "Bazaar Dash", false},
        {"relative variables are ignored", {{"XDG_DATA_HOME", "rel/data"}, {"XDG_STATE_HOME", "rel/state"}}, pictures, {},
         h / ".local/share/bazaar-dash", h / ".local/state/bazaar-dash", pictures / "Bazaar Dash", false},
        {"no pictures folder: screenshots beside the saves", {{"XDG_DATA_HOME", "/x/data"}}, {}, {},
         "/x/data/bazaar-dash", h / ".local/state/bazaar-dash", "/x/data/bazaar-dash/screenshots", false},
        {"saves of an earlier version in the default folder are used there",
         {{"XDG_DATA_HOME", (t.path() / "new").string()}}, {}, {"home/.local/share/bazaar-dash"},
         h / ".local/share/bazaar-dash", h / ".local/state/bazaar-dash", h / ".local/share/bazaar-dash/screenshots", true},
        {"saves in both: the variable's folder wins",
         {{"XDG_DATA_HOME", (t.path() / "both").string()}}, pictures, {"home/.local/share/bazaar-dash", "both/bazaar-dash"},
         t.path() / "both/bazaar-dash", h / ".local/state/bazaar-dash", pictures / "Bazaar Dash", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& folder : c.storesMade) t.write(folder + "/prefs.sqlite3", "a store");
        std::map<std::string, std::string> env = c.env;
        env["HOME"] = home;
        // The lookup reads the case's map instead of the process environment, so variables set on
        // the machine running the tests can't change the result.
        const auto f = UserFolders::forDesktop(
            [&](const char* name) -> const char* {
                // An absent name gives nullptr and an empty value gives "", so the unset and empty
                // cases reach forDesktop as different inputs. The pointer refers into env, which
                // outlives the call.
                auto it = env.find(name);
                return it == env.end() ? nullptr : it->second.c_str();
            },
            c.pictures);
        EXPECT_EQ(f.data, c.data);
        EXPECT_EQ(f.state, c.state);
        EXPECT_EQ(f.screenshots, c.screenshots);
        EXPECT_EQ(f.olderSaves, c.olderSaves);
        // The cases share one home folder, so a store left behind would count as older saves in a
        // later case.
        for (const auto& folder : c.storesMade) fs::remove(t.path() / folder / "prefs.sqlite3");
    }
}

TEST(UserFolders, WithoutAHomeOrWithADataDirEverythingStaysTogether) {
    // Every variable is missing here, HOME included, so the folders fall back to one under the
    // current directory.
    const auto noHome = UserFolders::forDesktop([](const char*) -> const char* { return nullptr; }, {});
    const fs::path here = fs::current_path() / "bazaar-dash-data";
    EXPECT_EQ(noHome.data, here);
    EXPECT_EQ(noHome.state, here);
    EXPECT_EQ(noHome.screenshots, here / "screenshots");

    const auto one = UserFolders::inOne("/runs/7");
    EXPECT_EQ(one.data, "/runs/7");
    EXPECT_EQ(one.state, "/runs/7");
    EXPECT_EQ(one.screenshots, "/runs/7/screenshots");
}

TEST(UserFolders, PicturesFolderIsTheOneXdgUserDirNames) {
    TempDir t;
    const fs::path home = t.path() / "home";
    fs::create_directories(home / ".config");
    // XDG_CONFIG_HOME is unset so that the user-dirs.dirs written under the scratch home is the
    // one consulted, not one belonging to whoever runs the tests.
    const ScopedEnv env({{"HOME", home.string()}, {"XDG_CONFIG_HOME", std::nullopt}});
    struct Case {
        const char* name;
        const char* userDirs;  // ~/.config/user-dirs.dirs, null for none
        bool makeFolder;
        fs::path expected;
    } cases[] = {
        {"named and there", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, home / "Bilder"},
        {"named but missing", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, {}},
        {"no file: the home folder is no pictures folder", nullptr, false, {}},
        {"set to the home folder itself", "XDG_PICTURES_DIR=\"$HOME/\"\n", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before made: without this, the folder from "named and there" would
        // still exist for "named but missing".
        fs::remove_all(home / "Bilder");
        fs::remove(home / ".config/user-dirs.dirs");
        if (c.userDirs) t.write("home/.config/user-dirs.dirs", c.userDirs);
        if (c.makeFolder) fs::create_directories(home / "Bilder");
        EXPECT_EQ(UserFolders::picturesFolder(), c.expected);
    }
}

// The game itself, run without --data-dir: the saves in the data folder, the log in the state
// folder, the older log and pictures of the data folder left as they were.
TEST(UserFolders, ARunWithoutDataDirKeepsItsFilesWhereTheDesktopSays) {
    TempDir t;
    const fs::path data = t.path() / "data", state = t.path() / "state";
    t.write("data/bazaar-dash/game.log", "an earlier version's log\n");
    t.write("data/bazaar-dash/screenshots/shot-0001.png", "an earlier picture");
    const ScopedEnv env({{"HOME", (t.path() / "home").string()},
                         {"XDG_DATA_HOME", data.string()},
                         {"XDG_STATE_HOME", state.string()}});
    const GameRun r = runGame({"--headless", "--scene", "sample", "--frames", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(fs::exists(data / "bazaar-dash/prefs.sqlite3"));
    EXPECT_TRUE(fs::is_regular_file(state / "bazaar-dash/game.log"));
    // Unchanged text shows that the run neither appended to the old log nor replaced it.
    EXPECT_EQ(readAll(data / "bazaar-dash/game.log"), "an earlier version's log\n");
    EXPECT_EQ(readAll(data / "bazaar-dash/screenshots/shot-0001.png"), "an earlier picture");
    // Both variables hold absolute paths, so nothing should fall back to HOME, and its folder is
    // never created.
    EXPECT_FALSE(fs::exists(t.path() / "home"));
}

// The executables themselves are never created; only their paths are passed. From usr/games the
// content is found in usr/share/games/bazaar-dash, and from build in the content folder beside the
// executable. With neither in reach, the result is an empty path.
TEST(UserFolders, ContentIsFoundFromTheExecutablesPlace) {
    TempDir t;
    t.write("usr/share/games/bazaar-dash/build.json", "{}");
    t.write("build/content/build.json", "{}");
    fs::create_directories(t.path() / "elsewhere");
    EXPECT_EQ(Assets::contentDirFor(t.path() / "usr/games/bazaar-dash"), t.path() / "usr/share/games/bazaar-dash");
    EXPECT_EQ(Assets::contentDirFor(t.path() / "build/bazaar-dash"), t.path() / "build/content");
    EXPECT_EQ(Assets::contentDirFor(t.path() / "elsewhere/bazaar-dash"), fs::path());
}

#pragma once
#include <filesystem>
#include <functional>
#include <string>

// Where the player's own files go. On a desktop the conventions name the folders: the saves in
// $XDG_DATA_HOME/bazaar-dash, the log in $XDG_STATE_HOME/bazaar-dash and the screenshots in the
// pictures folder. With --data-dir everything stays together in the folder given.
struct UserFolders {
    std::filesystem::path data;         // the saved store and the device identifier
    std::filesystem::path state;        // game.log
    std::filesystem::path screenshots;  // what F12 writes
    // Set when the saves were found in the folder an earlier version used instead of `data`'s
    // usual place (the saves are used where they are).
    bool olderSaves = false;

    // Reads an environment variable; null when it is not set.
    using Env = std::function<const char*(const char*)>;

    // Everything in `dir`, the screenshots in dir/screenshots.
    static UserFolders inOne(const std::filesystem::path& dir);
    // The desktop's folders from `env`; `pictures` is the player's pictures folder, empty when
    // there is none (the screenshots then go to the data folder).
    static UserFolders forDesktop(const Env& env, const std::filesystem::path& pictures);
    // The same from this process's environment; the pictures folder is looked up only when
    // `withPictures` (a headless run takes no screenshots).
    static UserFolders forDesktop(bool withPictures);
    // `xdg-user-dir PICTURES`, or empty when it is not installed, names no folder of its own
    // (it answers the home folder then) or names one that does not exist.
    static std::filesystem::path picturesFolder();
};

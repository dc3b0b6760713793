#pragma once
#include <functional>
#include <string>

// Asks the system to open a web address in the player's browser (SDL_OpenURL: no shell, the
// address is passed as one argument). Tests replace the opener to see what would be opened.
class UrlOpener {
public:
    using Opener = std::function<bool(const std::string& url, std::string& error)>;
    // False with the system's message when nothing could be opened.
    static bool open(const std::string& url, std::string& error);
    // An empty opener puts SDL's back.
    static void setOpener(Opener o) { opener_ = std::move(o); }

private:
    static inline Opener opener_;
};
